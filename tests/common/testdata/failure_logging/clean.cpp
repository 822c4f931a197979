// Fixture of the failure-logging check: the one way, and a what() that
// goes elsewhere.
void read() {
  try {
    load();
  } catch (const std::exception& e) {
    logCaughtFailure(LogChannel::Main, "[Reader] loading failed: ");
    logPrint(LogChannel::Main, "[Reader] falling back");
    throw ReadError(std::string("cannot read: ") + e.what());
  }
}
