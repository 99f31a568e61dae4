/*
 * Collects Qt's messages by replacing the message handler for the object's lifetime. The handler
 * is a plain function pointer without an object, so the list and its mutex are static, and
 * captured texts are not passed on to the previous handler.
 */
#pragma once
// What Qt writes to the program's output (qWarning and the like) while this lives, from every
// thread.

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <mutex>

namespace testsupport {

class QtMessages {
public:
    QtMessages() {
        const std::lock_guard lock(mutex());
        // The list outlives each object, so texts from an earlier one are cleared first.
        seen().clear();
        previous_ = qInstallMessageHandler(&QtMessages::record);
    }
    ~QtMessages() { qInstallMessageHandler(previous_); }
    QtMessages(const QtMessages&) = delete;
    QtMessages& operator=(const QtMessages&) = delete;

    QStringList texts() const {
        const std::lock_guard lock(mutex());
        return seen();
    }

private:
    static void record(QtMsgType, const QMessageLogContext&, const QString& text) {
        const std::lock_guard lock(mutex());
        seen() << text;
    }
    static std::mutex& mutex() {
        static std::mutex m;
        return m;
    }
    static QStringList& seen() {
        static QStringList s;
        return s;
    }
    QtMessageHandler previous_ = nullptr;
};

}  // namespace testsupport
