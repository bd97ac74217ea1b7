#pragma once

#include <QDBusVariant>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace korv {

// Whether the desktop asks applications to keep motion to a minimum, kept
// up to date while the program runs (ReduceMotion.reduced in QML, one
// reader per engine). Until the desktop has answered, and when it cannot
// answer, motion is allowed.
class ReduceMotion : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool reduced READ reduced NOTIFY reducedChanged FINAL)

public:
    explicit ReduceMotion(QObject* parent = nullptr);

    bool reduced() const { return reduced_; }

signals:
    void reducedChanged();

private slots:
    void settingChanged(const QString& group, const QString& key, const QDBusVariant& value);

private:
    void setReduced(bool reduced);

    bool reduced_ = false;
};

}  // namespace korv
