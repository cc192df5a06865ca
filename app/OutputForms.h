#pragma once

#include "pipeline/Conversion.h"
#include "pipeline/Save.h"

#include <QObject>

class QAction;
class QMenu;
class QMenuBar;

namespace velkor {

// The "Biçim" menu: which form the document and the GSI files take, the form NetCAD users' tools
// read (the default) or the standard one other programs and survey instruments take. The choice is
// kept between runs.
class OutputForms : public QObject {
public:
    explicit OutputForms(QMenuBar* bar);

    DocumentLayout layout() const;
    GsiOptions gsi() const;

private:
    void remember() const;

    QAction* m_exactLayout;
    QAction* m_standardLayout;
    QAction* m_exactGsi;
    QAction* m_instrumentGsi;
};

} // namespace velkor
