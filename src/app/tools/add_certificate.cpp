// Puts a signing certificate (a PKCS #12 file) into the workstation user's certificate store:
// the file copied with mode 0600 and its password, asked for on the terminal, sealed beside it.
// Usage: velmora-add-certificate FILE

#include <QCoreApplication>
#include <QTextStream>

#include "platform/crypto/certificates.h"
#include "terminal_password.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    if (argc != 2) {
        err << "usage: velmora-add-certificate FILE.p12\n";
        return 2;
    }
    const QString file = QString::fromLocal8Bit(argv[1]);
    const crypto::CryptResult r = crypto::addPkcs12(file, readPassword("PKCS#12 password: "));
    if (!r.ok) {
        err << "not added: " << r.error << "\n";
        return 1;
    }
    err << "added to " << crypto::defaultCertificateFolder() << "\n";
    return 0;
}
