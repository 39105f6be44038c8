// ostrel-var: lists the variable parameters and states of a layout as a filter stream on
// standard output (the load product var); ostrel-param is the same program for static
// parameters.
#include "filter/quantity_list.h"

int main(int argc, char** argv) {
  GOOGLE_PROTOBUF_VERIFY_VERSION;
  int status = filter::RunQuantityList(argc, argv, lo::kVariablesAndStates);
  google::protobuf::ShutdownProtobufLibrary();
  return status;
}
