// A program whose command line the manual-page check reads: options in each
// form it understands, one it cannot read, and one compared by hand.
#include <QCommandLineParser>
#include <QCoreApplication>

QStringList extraNames();

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QCommandLineParser parser;
  parser.addHelpOption();
  parser.addOption(QCommandLineOption({"n", "network"}, "The network to join.", "name"));
  parser.addOption(QCommandLineOption(QStringList() << "q" << "quiet", "Say less."));
  const QCommandLineOption reset(QStringLiteral("reset"), "Start afresh; keep nothing.");
  parser.addOption(reset);
  parser.addOption(QCommandLineOption(extraNames(), "Read the lists from elsewhere."));
  parser.process(app);
  const QStringList rest = parser.positionalArguments();
  const bool safe = !rest.isEmpty() && rest[0] == u"--safe-mode";
  const bool configured = !rest.isEmpty() && rest.back().startsWith(u"--config=");
  return safe || configured ? 0 : 1;
}
