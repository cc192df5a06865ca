/*
 * Creates the Qt application and returns what runVelkor gives for it and the Qt chooser and sink.
 */
#include "app/FileChooser.h"
#include "app/MessageSink.h"
#include "app/Startup.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    velkor::QtFileChooser files;
    velkor::QtMessageSink messages;
    return velkor::runVelkor(application, files, messages);
}
