/*
 * Builds the "Biçim" menu from the registry's output drivers and keeps the user's picks in
 * QSettings. The constructor makes one exclusive action group per setting that has choices. It
 * checks the stored value, or else the group's first item, and records every item in m_choices.
 * settings() reads the checked items back, and every toggle rewrites the store through remember().
 */
#include "app/OutputForms.h"

#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>

namespace velkor {

namespace {

QSettings settingsStore() { return QSettings(QStringLiteral("VELKOR"), QStringLiteral("velkor")); }

// The key depends only on the setting's name, so two drivers offering a setting of the same name
// share one stored value and one entry in settings().
QString storeKey(const std::string& setting) { return QStringLiteral("output/") + QString::fromStdString(setting); }

// "exact" of "layout" is the item "exactLayout".
QString itemName(const std::string& value, const std::string& setting) {
    QString name = QString::fromStdString(setting);
    name[0] = name[0].toUpper();
    return QString::fromStdString(value) + name;
}

} // namespace

OutputForms::OutputForms(const Registry& registry, QMenuBar* bar) : QObject(bar) {
    QMenu* menu = bar->addMenu(QStringLiteral("&Biçim"));
    menu->setObjectName(QStringLiteral("formMenu"));
    const QSettings stored = settingsStore();
    for (const OutputDriver* driver : registry.outputs())
        for (const OutputSetting& setting : driver->settings()) {
            if (setting.choices.empty())
                continue;
            if (!menu->isEmpty())
                menu->addSeparator();
            auto* group = new QActionGroup(menu);
            // An empty or unknown stored value matches no choice, which leaves the group unchecked
            // until the fallback to its first item below.
            const QString remembered = stored.value(storeKey(setting.name)).toString();
            for (const SettingChoice& choice : setting.choices) {
                QAction* item = menu->addAction(QString::fromStdString(choice.caption));
                item->setObjectName(itemName(choice.value, setting.name));
                item->setCheckable(true);
                group->addAction(item);
                m_choices.push_back({setting.name, choice.value, item});
                item->setChecked(QString::fromStdString(choice.value) == remembered);
            }
            if (!group->checkedAction())
                group->actions().constFirst()->setChecked(true);
        }
    // These are connected only after all groups are built, so the setChecked calls made while
    // building do not write the store.
    for (const Choice& choice : m_choices)
        connect(choice.item, &QAction::toggled, this, [this] { remember(); });
}

std::map<std::string, std::string> OutputForms::settings() const {
    std::map<std::string, std::string> chosen;
    for (const Choice& choice : m_choices)
        if (choice.item->isChecked())
            chosen[choice.setting] = choice.value;
    return chosen;
}

void OutputForms::remember() const {
    QSettings stored = settingsStore();
    // Writes the current value of every setting, not only the one whose item was toggled.
    for (const auto& [setting, value] : settings())
        stored.setValue(storeKey(setting), QString::fromStdString(value));
}

} // namespace velkor
