// Writes db.ini, the automatic-login file of the program folder: the user id on line 1 and the
// password sealed with the key of the operating-system user who runs the program (line 2).
// Usage: velmora-dbini USERID   (the password is read from the terminal without echo)

#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

#include "platform/crypto/crypto.h"
#include "platform/files/text_files.h"
#include "terminal_password.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    if (argc != 2 || QString::fromLocal8Bit(argv[1]).isEmpty()) {
        err << "usage: velmora-dbini USERID\n";
        return 2;
    }
    // The login compares the id as the file holds it, and typed ids are capitals.
    const QString userId = QString::fromLocal8Bit(argv[1]).toUpper();
    const QString password = readPassword("Password: ");
    if (password.isEmpty()) {
        err << "no password given; db.ini is left as it was\n";
        return 1;
    }
    try {
        // The login box turns typed letters into capitals; the stored password is of capitals too.
        const QString sealed = crypto::sealSecret(password.toUpper());
        const QString path = files::programFile(QStringLiteral("db.ini"));
        files::writeAnsiLines(path, {userId, sealed});
        err << "wrote " << path << "\n";
    } catch (const std::exception& e) {
        err << "db.ini not written: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
