#pragma once

#include "pipeline/Registry.h"

#include <QObject>

#include <map>
#include <string>
#include <vector>

class QAction;
class QMenuBar;

namespace velkor {

// The "Biçim" menu: one group of checkable items per choice the output formats offer (the document's
// layout, the GSI files' form), the first of each the default. The choices are kept between runs.
class OutputForms : public QObject {
public:
    OutputForms(const Registry& registry, QMenuBar* bar);

    // The value chosen for each choice, by the setting's name ("layout" → "standard").
    std::map<std::string, std::string> settings() const;

private:
    void remember() const;

    struct Choice {
        std::string setting;
        std::string value;
        QAction* item;
    };
    std::vector<Choice> m_choices;
};

} // namespace velkor
