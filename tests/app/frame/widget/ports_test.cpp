#include "frame/widget/ports.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>
#include <QVBoxLayout>
#include <memory>

namespace zw::frame {
namespace {

// Two unrelated port types, so that a lookup by the wrong type shows.
struct Greeter {
  explicit Greeter(QString word) : word(std::move(word)) {}
  QString word;
};
struct Counter {
  int calls = 0;
};

// A window with a screen two levels down, as a route sits in the navigator.
struct HostWindow {
  QWidget window;
  QWidget* page = new QWidget(&window);
  QLabel* field = new QLabel(page);
};

TEST(PortsTest, EachWindowsScreensReachTheirOwnWindowsPorts) {
  HostWindow first;
  HostWindow second;
  provide<Greeter>(first.window, std::make_shared<Greeter>("first"));
  provide<Greeter>(second.window, std::make_shared<Greeter>("second"));

  EXPECT_EQ(portOf<Greeter>(first.field)->word, "first");
  EXPECT_EQ(portOf<Greeter>(second.field)->word, "second");
  // Replacing one window's port leaves the other's as it was.
  provide<Greeter>(first.window, std::make_shared<Greeter>("replaced"));
  EXPECT_EQ(portOf<Greeter>(first.page)->word, "replaced");
  EXPECT_EQ(portOf<Greeter>(second.page)->word, "second");
}

TEST(PortsTest, TheNearestProviderWinsAndADialogReachesItsOwnersPorts) {
  HostWindow host;
  provide<Greeter>(host.window, std::make_shared<Greeter>("window"));
  provide<Counter>(host.window, std::make_shared<Counter>());
  provide<Greeter>(*host.page, std::make_shared<Greeter>("page"));

  // The page's own greeter hides the window's; the counter still comes from
  // the window, past a registry that has none.
  EXPECT_EQ(portOf<Greeter>(host.field)->word, "page");
  EXPECT_EQ(portOf<Greeter>(&host.window)->word, "window");
  EXPECT_EQ(portOf<Counter>(host.field), findPort<Counter>(&host.window));

  // A dialog is a window of its own whose parent is the window it serves.
  QDialog dialog(&host.window);
  auto* inDialog = new QLabel(&dialog);
  EXPECT_TRUE(inDialog->window() == &dialog);
  EXPECT_EQ(portOf<Greeter>(inDialog)->word, "window");
}

// Fakes derive from the port's interface; the screens ask for the interface.
TEST(PortsTest, AFakeIsFoundUnderTheInterfaceItWasProvidedAs) {
  struct Speaker {
    virtual ~Speaker() = default;
    virtual QString say() const = 0;
  };
  struct FakeSpeaker : Speaker {
    QString say() const override { return "fake"; }
  };
  HostWindow host;
  provide<Speaker>(host.window, std::make_shared<FakeSpeaker>());
  EXPECT_EQ(portOf<Speaker>(host.field)->say(), "fake");
  EXPECT_EQ(findPort<FakeSpeaker>(host.field), nullptr);
}

TEST(PortsTest, AMissingPortIsATypedErrorNamingThePort) {
  HostWindow host;
  provide<Counter>(host.window, std::make_shared<Counter>());
  QWidget elsewhere;

  struct Case {
    const char* what;
    const QWidget* from;
  };
  const Case cases[] = {
      {"a window given other ports", host.field},
      {"a window given none", &elsewhere},
      {"no widget at all", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(findPort<Greeter>(c.from), nullptr);
    try {
      portOf<Greeter>(c.from);
      ADD_FAILURE() << "no error";
    } catch (const MissingPortError& e) {
      EXPECT_NE(std::string(e.what()).find("zw::frame::(anonymous namespace)::Greeter"),
                std::string::npos)
          << e.what();
    }
  }
}

TEST(PortsTest, AnEmptyPortRemovesItAndThePortOutlivesItsWindowWhileHeld) {
  auto window = std::make_unique<QWidget>();
  provide<Counter>(*window, std::make_shared<Counter>());
  std::shared_ptr<Counter> held = portOf<Counter>(window.get());
  window.reset();
  held->calls++;  // still alive: a coroutine may hold it across a suspension
  EXPECT_EQ(held->calls, 1);

  QWidget other;
  provide<Counter>(other, std::make_shared<Counter>());
  provide<Counter>(other, nullptr);
  EXPECT_EQ(findPort<Counter>(&other), nullptr);
  EXPECT_THROW(portOf<Counter>(&other), MissingPortError);
}

}  // namespace
}  // namespace zw::frame
