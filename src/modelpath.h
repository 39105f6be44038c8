// The model file named by a database's input table.
#ifndef OSTREL_MODELPATH_H_
#define OSTREL_MODELPATH_H_

// The model file name stored in the database named input, as a NUL-terminated path the file
// functions accept, allocated with new[] for the caller. Ends the program with status 1
// when the name cannot be read (the reason has been printed).
char* GetModelFilename(const char* input);

#endif
