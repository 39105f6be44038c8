#!/bin/sh
# Times ostrel-sbml and ostrel-sbmlenc on generated SBML models of growing size, up to 5,000
# species and 10,000 reactions (mass action A + B -> C over a ring of species), and prints
# time and peak memory of each run. The cost should grow about linearly with the model.
# usage: bench/sbml.sh [BUILD_DIR]
set -eu
. "$(dirname "$0")/common.sh"
bench_init "${1:-build}/bin" ostrel-sbml ostrel-sbmlenc

generate() {  # species reactions file
  awk -v ns="$1" -v nr="$2" 'BEGIN {
    print "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
    print "<sbml xmlns=\"http://www.sbml.org/sbml/level3/version1/core\" level=\"3\" version=\"1\">"
    print "<model id=\"bench\"><listOfCompartments>"
    print "<compartment id=\"cell\" spatialDimensions=\"3\" size=\"2\" constant=\"true\"/>"
    print "</listOfCompartments><listOfSpecies>"
    for (i = 0; i < ns; i++)
      printf "<species id=\"S%d\" compartment=\"cell\" initialAmount=\"%d\" hasOnlySubstanceUnits=\"false\" boundaryCondition=\"false\" constant=\"false\"/>\n", i, i % 7 + 1
    print "</listOfSpecies><listOfParameters>"
    for (j = 0; j < nr; j++)
      printf "<parameter id=\"k%d\" value=\"0.%d\" constant=\"true\"/>\n", j, j % 9 + 1
    print "</listOfParameters><listOfReactions>"
    for (j = 0; j < nr; j++) {
      a = j % ns; b = (j * 7 + 1) % ns; c = (j * 13 + 2) % ns
      printf "<reaction id=\"R%d\" reversible=\"false\" fast=\"false\"><listOfReactants>", j
      printf "<speciesReference species=\"S%d\" stoichiometry=\"1\" constant=\"true\"/>", a
      printf "<speciesReference species=\"S%d\" stoichiometry=\"1\" constant=\"true\"/>", b
      printf "</listOfReactants><listOfProducts>"
      printf "<speciesReference species=\"S%d\" stoichiometry=\"2\" constant=\"true\"/>", c
      printf "</listOfProducts><kineticLaw><math xmlns=\"http://www.w3.org/1998/Math/MathML\">"
      printf "<apply><times/><ci>cell</ci><ci>k%d</ci><ci>S%d</ci><ci>S%d</ci></apply>", j, a, b
      print "</math></kineticLaw></reaction>"
    }
    print "</listOfReactions></model></sbml>"
  }' > "$3"
}

for scale in 1 2 4; do
  ns=$((1250 * scale)); nr=$((2500 * scale))
  dir="$work/$scale"; mkdir "$dir"
  generate "$ns" "$nr" "$dir/model.xml"
  input_db "$dir" model "$dir/model.xml"
  timed "$bin/ostrel-sbml" "$dir/model" > "$dir/sbml.txt"
  printf '%5d species %6d reactions  ostrel-sbml:    %s\n' "$ns" "$nr" "$(last_time)"
  timed "$bin/ostrel-sbmlenc" "$dir/sbml.txt" "$dir/name.txt" "$dir/value.txt" \
    "$dir/function.txt" "$dir/ode.txt"
  printf '%5d species %6d reactions  ostrel-sbmlenc: %s\n' "$ns" "$nr" "$(last_time)"
done
