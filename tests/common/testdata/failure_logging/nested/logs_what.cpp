// Fixture of the failure-logging check: a failure's message handed to the
// log over two lines (kept so: clang-format off).
// clang-format off
void write() {
  try {
    store();
  } catch (const std::exception& e) {
    logPrint(LogChannel::Main,
             std::string("[Writer] storing failed: ") + e.what());
  }
}
