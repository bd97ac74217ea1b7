// The main of the Qt Quick Test programs: each engine can import the views.
#include <QQmlEngine>
#include <QtQuickTest>

#include "app/QmlModule.h"

class ViewsSetup : public QObject {
    Q_OBJECT

public slots:
    void qmlEngineAvailable(QQmlEngine* engine) { korv::registerQmlModule(*engine); }
};

QUICK_TEST_MAIN_WITH_SETUP(korv_views, ViewsSetup)
#include "QuickTestMain.moc"
