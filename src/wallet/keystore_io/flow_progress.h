#pragma once

namespace zw::wallet {

// What a keystore file flow is busy with while it shows progress.
enum class FlowStep {
  CheckingPassword,  // deriving a key to test the wallet password
  Exporting,         // re-encrypting the keystores for the export file
  Importing,         // checking and re-encrypting the keystores of a file
};

// Progress the flows report while they work: a step while busy, nothing
// when done. Called on the flow's worker. The application turns it into its
// overlay and words it.
class FlowProgress {
 public:
  virtual ~FlowProgress() = default;
  virtual void show(FlowStep step) = 0;
  virtual void dismiss() = 0;
};

}  // namespace zw::wallet
