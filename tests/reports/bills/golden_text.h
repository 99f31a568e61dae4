#pragma once
// Golden text files of the bill layouts: the rendered pages compared with a file of golden/.

#include <gtest/gtest.h>

#include <QFile>
#include <QString>
#include <QStringList>

namespace billstest {

// The text pages as one text, a form feed line between pages.
inline QString pagesText(const QList<QStringList>& pages) {
    QStringList out;
    for (const QStringList& page : pages) out << page.join(QLatin1Char('\n'));
    return out.join(QStringLiteral("\n\f\n")) + QLatin1Char('\n');
}

// Compares with the golden file; BILLS_WRITE_GOLDEN=1 rewrites it (for a reviewed change of layout).
inline void expectGolden(const QString& text, const QString& name) {
    const QString path = QStringLiteral(BILLS_GOLDEN) + QLatin1Char('/') + name;
    if (qEnvironmentVariableIsSet("BILLS_WRITE_GOLDEN")) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    EXPECT_EQ(text.toStdString(), QString::fromUtf8(f.readAll()).toStdString()) << name.toStdString();
}

}  // namespace billstest
