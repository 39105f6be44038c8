// The one-row table `input` that names the input files of a database: `model_file` in a
// model database, `sedml_file` and `phsp_file` in a batch database.
#ifndef OSTREL_DATABASE_H_
#define OSTREL_DATABASE_H_

// Longest stored name, in bytes; readers' buffers hold it and a NUL.
constexpr int kMaxStoredName = 1023;

// Create input (model_file BLOB) in db_file and store model_file. 1 on success, 0 after a
// message on failure.
int SaveModelFile(const char* db_file, const char* model_file);

// Create input (sedml_file BLOB, phsp_file BLOB) in db_file and store both names.
int SaveExec(const char* db_file, const char* sedml_file, const char* phsp_file);

// The stored model file name into model_file (1024 bytes) with a NUL. Returns its length,
// or 0 after a message on failure.
int FindModelFile(const char* db_file, char* model_file);

// The stored names into the non-null buffers (1024 bytes each). 1 on success, 0 on failure.
int LoadExec(const char* db_file, char* sedml_file, char* phsp_file);

#endif
