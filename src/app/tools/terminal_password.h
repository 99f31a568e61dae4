/*
 * Prompts on stderr and reads one line from stdin, with echo switched off around the read only
 * when stdin is a terminal, so piped input works too.
 */
#pragma once
// A password typed on the terminal without echo (the set-up tools).

#include <termios.h>
#include <unistd.h>

#include <QString>
#include <QTextStream>
#include <cstdio>

inline QString readPassword(const char* prompt) {
    QTextStream err(stderr);
    err << prompt;
    err.flush();
    termios old {};
    const bool tty = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &old) == 0;
    if (tty) {
        termios quiet = old;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    QTextStream in(stdin);
    const QString line = in.readLine();
    if (tty) {
        // The terminal's settings outlive the process.
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &old);
        err << "\n";
    }
    return line;
}
