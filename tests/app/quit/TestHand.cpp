// A stand-in for the user's hand, loaded into the real program as a Qt
// input plugin (QT_QPA_GENERIC_PLUGINS=korvhand:FOLDER): once the window is
// up it drops FOLDER on the model, and it closes the window as soon as the
// import is copying. It says on standard error what the busy line read.
#include <cstdio>

#include <QGenericPlugin>
#include <QGuiApplication>
#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QVariant>
#include <QWindow>

class Hand : public QObject {
    Q_OBJECT

public:
    explicit Hand(const QString& folder) : folder_(folder)
    {
        // Runs once the event loop has started, when the window is there.
        QTimer::singleShot(0, this, &Hand::drop);
    }

private slots:
    void drop()
    {
        for (QWindow* window : QGuiApplication::topLevelWindows()) {
            if (auto* model = window->property("model").value<QObject*>()) {
                window_ = window;
                model_ = model;
                connect(model, SIGNAL(statusChanged()), this, SLOT(look()));
                QMetaObject::invokeMethod(model, "add", Q_ARG(QList<QUrl>, {QUrl::fromLocalFile(folder_)}));
                return;
            }
        }
        std::fputs("hand: no window with a model\n", stderr);
        QCoreApplication::exit(2);
    }

    void look()
    {
        const QString status = model_->property("status").toString();
        if (!status.startsWith(QLatin1String("Copying ")) || !window_)
            return;
        disconnect(model_, nullptr, this, nullptr);
        std::fprintf(stderr, "hand: closing while %s\n", qPrintable(status));
        window_->close();
    }

private:
    QString folder_;
    QPointer<QWindow> window_;
    QPointer<QObject> model_;
};

class HandPlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "TestHand.json")

public:
    QObject* create(const QString& key, const QString& folder) override
    {
        return key == QLatin1String("korvhand") ? new Hand(folder) : nullptr;
    }
};

#include "TestHand.moc"
