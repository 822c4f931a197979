#pragma once

namespace zw::frame {
class AppWindow;
}

namespace zw::web {

class SchemeHandleableWidget;

// Connects the web layer to the program's window: provides the shell port
// (FrameWebShell) on it, lets webPageLaunch show the wallet's own pages inside the
// wallet when the mode says so, and wraps the window's content in the
// deep-link receiver,
// which lives as long as the window. The send sheet and partner flow ports
// are provided by the libraries that build them. Returns the receiver.
SchemeHandleableWidget& wire(frame::AppWindow& window);

}  // namespace zw::web
