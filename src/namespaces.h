// The XML namespaces by which documents are recognised and written. The PHML, ISML and PHSP
// URIs are this system's own identifiers for its model and parameter-set languages; every
// program that compares or writes one of these namespaces uses the constants below.
#ifndef OSTREL_NAMESPACES_H_
#define OSTREL_NAMESPACES_H_

// Model languages read by the model database loader.
constexpr char kPhmlNamespace[] = "http://www.physiome.jp/ns/phml";
constexpr char kIsmlNamespace[] = "http://www.physiome.jp/ns/insilicoml";
// Parameter-set documents of batch experiments.
constexpr char kPhspNamespace[] = "http://www.physiome.jp/ns/phsp";

// Outside languages. CellML and SBML have one namespace per version or level; every one of
// them contains the stem below, which is therefore matched as a substring.
constexpr char kCellmlNamespaceStem[] = "http://www.cellml.org/cellml/";
constexpr char kSbmlNamespaceStem[] = "http://www.sbml.org/sbml/level";
constexpr char kMathmlNamespace[] = "http://www.w3.org/1998/Math/MathML";
// SED-ML Level 1 Version 1.
constexpr char kSedmlNamespace[] = "http://sed-ml.org/";

#endif
