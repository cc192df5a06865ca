#include "app/OutputForms.h"

#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>

namespace velkor {

namespace {

const char* const kLayoutKey = "output/layout";
const char* const kGsiKey = "output/gsi";

QSettings settings() { return QSettings(QStringLiteral("VELKOR"), QStringLiteral("velkor")); }

// Two checkable items of which one is on.
std::pair<QAction*, QAction*> choice(QMenu* menu, const char* first, const char* second, const char* firstName,
                                     const char* secondName, bool secondOn) {
    auto* group = new QActionGroup(menu);
    QAction* a = menu->addAction(QString::fromUtf8(first));
    QAction* b = menu->addAction(QString::fromUtf8(second));
    for (QAction* item : {a, b}) {
        item->setCheckable(true);
        group->addAction(item);
    }
    a->setObjectName(QString::fromLatin1(firstName));
    b->setObjectName(QString::fromLatin1(secondName));
    (secondOn ? b : a)->setChecked(true);
    return {a, b};
}

} // namespace

OutputForms::OutputForms(QMenuBar* bar) : QObject(bar) {
    QMenu* menu = bar->addMenu(QStringLiteral("&Biçim"));
    menu->setObjectName(QStringLiteral("formMenu"));
    const QSettings stored = settings();
    std::tie(m_exactLayout, m_standardLayout) =
        choice(menu, "LandXML 1.0, NetCAD düzeni", "LandXML 1.2, standart (başka programlar için)", "exactLayout",
               "standardLayout", stored.value(QString::fromLatin1(kLayoutKey)).toString() == QStringLiteral("standard"));
    menu->addSeparator();
    std::tie(m_exactGsi, m_instrumentGsi) =
        choice(menu, "GSI parçaları, NetCAD düzeni (aln_1….gsi)", "Cihaz GSI dosyaları (ALN00001.GSI …)", "exactGsi",
               "instrumentGsi", stored.value(QString::fromLatin1(kGsiKey)).toString() == QStringLiteral("instrument"));
    m_standardLayout->setToolTip(QString::fromUtf8("Bir sonraki dönüştürmede geçerli olur."));
    for (QAction* item : {m_exactLayout, m_standardLayout, m_exactGsi, m_instrumentGsi})
        connect(item, &QAction::toggled, this, [this] { remember(); });
}

DocumentLayout OutputForms::layout() const {
    return m_standardLayout->isChecked() ? DocumentLayout::Standard : DocumentLayout::Exact;
}

GsiOptions OutputForms::gsi() const {
    GsiOptions options;
    options.form = m_instrumentGsi->isChecked() ? GsiForm::Instrument : GsiForm::Exact;
    return options;
}

void OutputForms::remember() const {
    QSettings stored = settings();
    stored.setValue(QString::fromLatin1(kLayoutKey),
                    m_standardLayout->isChecked() ? QStringLiteral("standard") : QStringLiteral("exact"));
    stored.setValue(QString::fromLatin1(kGsiKey),
                    m_instrumentGsi->isChecked() ? QStringLiteral("instrument") : QStringLiteral("exact"));
}

} // namespace velkor
