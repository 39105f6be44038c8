// ostrel-param: lists the static parameters and states of a layout as a filter stream on
// standard output (the load product param); ostrel-var is the same program for variable
// parameters.
#include "filter/quantity_list.h"

int main(int argc, char** argv) {
  GOOGLE_PROTOBUF_VERIFY_VERSION;
  int status = filter::RunQuantityList(argc, argv, lo::kStaticsAndStates);
  google::protobuf::ShutdownProtobufLibrary();
  return status;
}
