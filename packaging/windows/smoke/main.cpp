// Shows a main window with a menu, a QScintilla XML editor holding Turkish text, an SVG drawn with
// QSvgRenderer, what libxml2 read from a small document, and a button box translated by Qt's
// qtbase_tr.qm.
//   velkor-smoke.exe                    stays open (for a look or a screenshot)
//   velkor-smoke.exe --quit-after MS    quits after MS milliseconds
//   velkor-smoke.exe --check FILE       also checks each part, writes one line per check into FILE
//                                       (UTF-8) and quits with 0 when all passed, 1 otherwise
#include <Qsci/qsciscintilla.h>
#include <Qsci/qscilexerxml.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLibraryInfo>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#ifdef SMOKE_HAS_SVG
#include <QSvgRenderer>
#endif
#include <QTextStream>
#include <QTimer>
#include <QTranslator>
#include <QVBoxLayout>
#include <QSplitter>

namespace {

// Text with non-ASCII letters, used in the title, menu, label, editor and libxml2 document, and
// compared after reading back.
const QString turkish = QStringLiteral("Güzergâh Şevli plan İptal ığüşöç");

// The white rectangle and the blue circle at (70,40) are what the pixel check later looks for.
const char svg[] = R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="120" viewBox="0 0 200 120">
  <rect x="0" y="0" width="200" height="120" fill="#ffffff"/>
  <polyline points="10,110 70,40 130,70 190,10" fill="none" stroke="#c0392b" stroke-width="6"/>
  <circle cx="70" cy="40" r="9" fill="#2471a3"/>
</svg>)";

// The name attribute of the root element, as libxml2 reads it.
QString readWithLibxml2(const QByteArray& document) {
    // NONET keeps libxml2 off the network and the other two flags silence its messages. A document
    // that does not parse gives a null pointer and an empty name.
    xmlDocPtr doc = xmlReadMemory(document.constData(), int(document.size()), "smoke.xml", nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!doc)
        return {};
    QString name;
    if (xmlNodePtr root = xmlDocGetRootElement(doc)) {
        // xmlGetProp returns a copy the caller must release with xmlFree, or null when there is no
        // name attribute, which leaves the name empty.
        if (xmlChar* value = xmlGetProp(root, reinterpret_cast<const xmlChar*>("name"))) {
            name = QString::fromUtf8(reinterpret_cast<const char*>(value));
            xmlFree(value);
        }
    }
    xmlFreeDoc(doc);
    return name;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    // indexOf gives -1 when the option is absent. Index 0 is the program itself, and a missing
    // file argument leaves the report path empty, so the program runs without checks.
    const qsizetype checkAt = arguments.indexOf(QStringLiteral("--check"));
    const QString reportPath = checkAt > 0 && checkAt + 1 < arguments.size() ? arguments[checkAt + 1] : QString();

    QTranslator translator;
    const QString translations = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // The result is kept for the report; without the file, Cancel stays untranslated.
    const bool translationLoaded = translator.load(QStringLiteral("qtbase_tr"), translations);
    if (translationLoaded)
        QApplication::installTranslator(&translator);

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("VELKOR smoke — ") + turkish);
    QMenu* fileMenu = window.menuBar()->addMenu(QStringLiteral("&Dosya"));
    fileMenu->addAction(QStringLiteral("&Çıkış"), &application, &QApplication::quit);
    window.menuBar()->addMenu(QStringLiteral("&Güzergâh"))->addAction(turkish);

    auto* editor = new QsciScintilla;
    auto* lexer = new QsciLexerXML(editor);
    editor->setLexer(lexer);
    // The editor stores UTF-8, so the Turkish text comes back unchanged, which the later
    // editor->text() == xml check depends on.
    editor->setUtf8(true);
    // Both %1 are replaced by the same text, so the name attribute libxml2 reads must equal
    // turkish.
    const QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                       "<Alignment name=\"%1\">\n"
                                       "  <!-- %1 -->\n"
                                       "  <Line length=\"125.000\">ığüşöç İĞÜŞÖÇ</Line>\n"
                                       "</Alignment>\n").arg(turkish);
    editor->setText(xml);

    QImage picture(200, 120, QImage::Format_ARGB32);
    // A transparent start means the white corner checked later can only come from the drawn SVG.
    picture.fill(Qt::transparent);
#ifdef SMOKE_HAS_SVG
    QSvgRenderer renderer{QByteArray(svg)};
    {
        QPainter painter(&picture);
        renderer.render(&painter);
    }
    const bool svgValid = renderer.isValid();
#else
    // Without SVG support the SVG check can never pass; Q_UNUSED keeps the otherwise unused array
    // from warning.
    const bool svgValid = false;
    Q_UNUSED(svg);
#endif
    auto* pictureLabel = new QLabel;
    pictureLabel->setPixmap(QPixmap::fromImage(picture));

    const QString fromLibxml2 = readWithLibxml2(xml.toUtf8());
    auto* libxml2Label = new QLabel(QStringLiteral("libxml2 %1: %2").arg(QString::fromLatin1(xmlParserVersion), fromLibxml2));
    // The context "QPlatformTheme" finds the translated word only when the translator is
    // installed; otherwise the result is "Cancel".
    const QString cancel = QCoreApplication::translate("QPlatformTheme", "Cancel");
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);

    auto* side = new QWidget;
    auto* layout = new QVBoxLayout(side);
    layout->addWidget(new QLabel(turkish));
    layout->addWidget(pictureLabel);
    layout->addWidget(libxml2Label);
    layout->addWidget(new QLabel(QStringLiteral("qtbase_tr.qm: ") + cancel));
    layout->addStretch();
    layout->addWidget(buttons);
    auto* splitter = new QSplitter;
    splitter->addWidget(editor);
    splitter->addWidget(side);
    window.setCentralWidget(splitter);
    window.statusBar()->showMessage(QStringLiteral("%1 · %2").arg(QApplication::platformName(), application.style()->name()));
    window.resize(900, 420);
    window.show();

    if (reportPath.isEmpty()) {
        const qsizetype quitAt = arguments.indexOf(QStringLiteral("--quit-after"));
        // A value that is not a number gives 0, so the timer fires as soon as the event loop runs.
        if (quitAt > 0 && quitAt + 1 < arguments.size())
            QTimer::singleShot(arguments[quitAt + 1].toInt(), &application, &QApplication::quit);
        return application.exec();
    }

    // The checks, after the window has been shown once.
    int failed = 0;
    QFile reportFile(reportPath);
    // Exit code 2 tells an unopenable report apart from failed checks, which give 1.
    if (!reportFile.open(QIODevice::WriteOnly | QIODevice::Text))
        return 2;
    QTextStream report(&reportFile);
    auto check = [&](bool ok, const QString& what) {
        report << (ok ? "ok   " : "FAIL ") << what << '\n';
        failed += ok ? 0 : 1;
    };
    // The delay lets the window be shown and laid out first; the captured locals stay alive while
    // exec runs below.
    QTimer::singleShot(1500, &application, [&] {
        check(QApplication::platformName() == QLatin1String("windows"), QStringLiteral("platform plugin: ") + QApplication::platformName());
        check(application.style()->name() == QLatin1String("windowsvista"), QStringLiteral("style: ") + application.style()->name());
        check(translationLoaded, QStringLiteral("qtbase_tr.qm loaded from ") + translations);
        check(cancel == QStringLiteral("İptal"), QStringLiteral("Cancel in Turkish: ") + cancel);
        // The button text can carry a "&" mnemonic, which is removed before the comparison.
        check(buttons->button(QDialogButtonBox::Cancel)->text().remove(QLatin1Char('&')) == QStringLiteral("İptal"),
              QStringLiteral("button box: ") + buttons->button(QDialogButtonBox::Cancel)->text());
        check(fromLibxml2 == turkish, QStringLiteral("libxml2 read: ") + fromLibxml2);
        // Without iconv (none for MinGW in Debian) libxml2 still reads the ISO-8859 family itself;
        // Windows-1254 it cannot, which the line after says.
        const QByteArray legacyName = "\xDE" "ehir \xFD\xF0" "d\xFDr";
        const QString expectedName = QStringLiteral("Şehir ığdır");
        const QString iso = readWithLibxml2("<?xml version=\"1.0\" encoding=\"ISO-8859-9\"?><a name=\"" + legacyName + "\"/>");
        check(iso == expectedName, QStringLiteral("libxml2 read ISO-8859-9: ") + iso);
        const QString cp1254 = readWithLibxml2("<?xml version=\"1.0\" encoding=\"windows-1254\"?><a name=\"" + legacyName + "\"/>");
        // This result is only reported as info and never counted, so it cannot change the exit
        // code.
        report << "info libxml2 read windows-1254: " << (cp1254 == expectedName ? QStringLiteral("yes") : QStringLiteral("no")) << '\n';
        check(editor->text() == xml, QStringLiteral("QScintilla keeps the Turkish text"));
        check(editor->lexer() == lexer && QString::fromLatin1(lexer->language()) == QLatin1String("XML"),
              QStringLiteral("QScintilla lexer: ") + QString::fromLatin1(lexer->language()));
        // The line of the picture runs through (70,40) under the blue circle; a corner stays white.
        check(svgValid && picture.pixelColor(70, 40) == QColor(0x24, 0x71, 0xa3) &&
                  picture.pixelColor(2, 2) == QColor(Qt::white),
              QStringLiteral("SVG drawn: centre %1, corner %2").arg(picture.pixelColor(70, 40).name(), picture.pixelColor(2, 2).name()));
        check(window.isVisible(), QStringLiteral("window shown"));
        report << (failed == 0 ? "all passed\n" : "some failed\n");
        // Pushes the stream's buffer into the file before the event loop ends.
        report.flush();
        // exec at the end returns this value as the exit code: 0 when every check passed, 1
        // otherwise.
        application.exit(failed == 0 ? 0 : 1);
    });
    return application.exec();
}
