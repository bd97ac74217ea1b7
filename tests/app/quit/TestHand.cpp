// A stand-in for the user's hand, loaded into the real program as a Qt
// input plugin. With QT_QPA_GENERIC_PLUGINS=korvhand:FOLDER, once the window
// is up it drops FOLDER on the model, and it closes the window as soon as
// the import is copying. With korvhand:move:FOLDER it asks to keep the game
// files in FOLDER, answers Qt's folder dialog with it, and closes the window
// as soon as the move has copied a part. It says on standard error what the
// busy line read.
#include <cstdio>

#include <QApplication>
#include <QFileDialog>
#include <QGenericPlugin>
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
    explicit Hand(const QString& argument)
        : moving_(argument.startsWith(QLatin1String("move:"))), folder_(moving_ ? argument.mid(5) : argument)
    {
        // Runs once the event loop has started, when the window is there.
        QTimer::singleShot(0, this, &Hand::begin);
    }

private slots:
    void begin()
    {
        for (QWindow* window : QGuiApplication::topLevelWindows()) {
            if (auto* model = window->property("model").value<QObject*>()) {
                window_ = window;
                model_ = model;
                if (moving_) {
                    chooseFolder();
                } else {
                    connect(model, SIGNAL(statusChanged()), this, SLOT(look()));
                    QMetaObject::invokeMethod(model, "add", Q_ARG(QList<QUrl>, {QUrl::fromLocalFile(folder_)}));
                }
                return;
            }
        }
        std::fputs("hand: no window with a model\n", stderr);
        QCoreApplication::exit(2);
    }

    void look()
    {
        const QString status = model_->property("status").toString();
        const bool far =
            moving_ ? model_->property("progress").isValid() : status.startsWith(QLatin1String("Copying "));
        if (!far || !window_)
            return;
        disconnect(model_, nullptr, this, nullptr);
        std::fprintf(stderr, "hand: closing while %s\n", qPrintable(status));
        window_->close();
    }

    // A banner before the move has copied a part: it was refused or failed.
    void endedTooSoon()
    {
        if (!window_ || model_->property("message").isNull())
            return;
        disconnect(model_, nullptr, this, nullptr);
        std::fputs("hand: the move ended before it copied a part\n", stderr);
        window_->close();
    }

    // The dialog opens once the model has asked for it.
    void answerDialog()
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<QFileDialog*>(widget); dialog && dialog->isVisible()) {
                dialog->setDirectory(folder_);
                static_cast<QDialog*>(dialog)->accept();  // public there
                return;
            }
        }
        QTimer::singleShot(50, this, &Hand::answerDialog);
    }

private:
    void chooseFolder()
    {
        connect(model_, SIGNAL(progressChanged()), this, SLOT(look()));
        connect(model_, SIGNAL(messageChanged()), this, SLOT(endedTooSoon()));
        QMetaObject::invokeMethod(model_, "chooseGameFolder");
        answerDialog();
    }

    bool moving_;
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
