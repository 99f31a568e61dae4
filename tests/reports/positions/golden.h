#pragma once
// A written report compared byte for byte with its golden file; VELMORA_UPDATE_GOLDEN=1 rewrites
// the golden file instead.

#include <QFile>
#include <QString>
#include <gtest/gtest.h>

namespace positiontest {

inline void expectGolden(const QString& written, const char* goldenName) {
    QFile out(written);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly)) << written.toStdString();
    const QByteArray actual = out.readAll();
    const QString path = QStringLiteral(POSITIONS_GOLDEN "/") + QLatin1String(goldenName);
    if (qEnvironmentVariableIntValue("VELMORA_UPDATE_GOLDEN") == 1) {
        QFile g(path);
        ASSERT_TRUE(g.open(QIODevice::WriteOnly));
        g.write(actual);
        return;
    }
    QFile g(path);
    ASSERT_TRUE(g.open(QIODevice::ReadOnly)) << path.toStdString();
    EXPECT_EQ(actual, g.readAll()) << goldenName;
}

}  // namespace positiontest
