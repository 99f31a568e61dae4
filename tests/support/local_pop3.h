#pragma once
// A local POP3 server for bounce tests (Python's asyncio and ssl): it serves the .eml files of its
// mailbox folder in name order, over implicit TLS ("tls"), with STLS ("starttls") or with no TLS
// at all ("plain"), with the certificate and key given, and writes every command it receives to
// commands.log (the password as "PASS ***"). It deletes nothing.

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include "platform/files/text_files.h"
#include "support/local_python_server.h"

namespace testsupport {

class LocalPop3 {
public:
    // mode: "tls", "starttls" or "plain". The mailbox is <folder>/box; false with the reason on failure.
    bool start(const QString& folder, const QString& mode, const QString& certFile, const QString& keyFile, QString* error) {
        QDir(folder).mkpath("box");
        return server_.start(folder, "pop3.py", kScript,
                             {QDir(folder).filePath("box"), mode, certFile, keyFile, QDir(folder).filePath("commands.log")}, error);
    }
    void stop() { server_.stop(); }
    quint16 port() const { return server_.port(); }
    QString mailbox() const { return QDir(server_.folder()).filePath("box"); }
    // The commands received so far.
    QStringList commands() const {
        const QString log = QDir(server_.folder()).filePath("commands.log");
        return QFile::exists(log) ? files::readAnsiLines(log) : QStringList();
    }

private:
    static constexpr const char* kScript = R"(
import asyncio, os, ssl, sys

port, box, mode, cert, key, log = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4], sys.argv[5], sys.argv[6]
context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
context.load_cert_chain(cert, key)

def note(line):
    with open(log, 'a') as f:
        f.write(line + '\n')

def messages():
    out = []
    for name in sorted(os.listdir(box)):
        if name.endswith('.eml'):
            with open(os.path.join(box, name), 'rb') as f:
                out.append(f.read().replace(b'\r\n', b'\n').replace(b'\n', b'\r\n'))
    return out

async def serve(reader, writer):
    secure = mode == 'tls'
    async def send(text):
        writer.write(text if isinstance(text, bytes) else text.encode() + b'\r\n')
        await writer.drain()
    await send('+OK ready')
    mails = messages()
    while True:
        line = await reader.readline()
        if not line:
            break
        command = line.decode(errors='replace').strip()
        verb = command.split(' ')[0].upper()
        note('PASS ***' if verb == 'PASS' else command)
        if verb == 'CAPA':
            caps = ['USER', 'UIDL'] + (['STLS'] if mode == 'starttls' and not secure else [])
            await send('+OK\r\n' + '\r\n'.join(caps) + '\r\n.')
        elif verb == 'STLS' and mode == 'starttls' and not secure:
            await send('+OK begin TLS')
            await writer.start_tls(context)
            secure = True
        elif verb in ('USER', 'PASS', 'NOOP', 'RSET'):
            await send('+OK')
        elif verb == 'STAT':
            await send('+OK %d %d' % (len(mails), sum(len(m) for m in mails)))
        elif verb == 'LIST' and len(command.split(' ')) == 1:
            await send('+OK %d messages\r\n' % len(mails) + ''.join('%d %d\r\n' % (i + 1, len(m)) for i, m in enumerate(mails)) + '.')
        elif verb == 'UIDL' and len(command.split(' ')) == 1:
            await send('+OK\r\n' + ''.join('%d m%d\r\n' % (i + 1, i + 1) for i in range(len(mails))) + '.')
        elif verb == 'RETR':
            m = mails[int(command.split(' ')[1]) - 1]
            body = b'\r\n'.join(b'.' + l if l.startswith(b'.') else l for l in m.split(b'\r\n'))
            await send(b'+OK\r\n' + body + (b'' if body.endswith(b'\r\n') else b'\r\n') + b'.\r\n')
        elif verb == 'QUIT':
            await send('+OK bye')
            break
        else:
            await send('-ERR not here')
    writer.close()

async def main():
    server = await asyncio.start_server(serve, '127.0.0.1', port, ssl=context if mode == 'tls' else None)
    print('ready', flush=True)
    loop = asyncio.get_running_loop()
    await loop.run_in_executor(None, sys.stdin.read)
    server.close()

asyncio.run(main())
)";

    LocalPythonServer server_;
};

}  // namespace testsupport
