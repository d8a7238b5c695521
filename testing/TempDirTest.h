#pragma once

#include <QtCore/QString>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

namespace quxor::testing {

// A test with a fresh folder of its own, removed afterwards.
class TempDirTest : public ::testing::Test
{
protected:
    void SetUp() override;

    // Absolute path of `name` inside the test folder.
    QString path(const QString &name = QString()) const;
    // Writes `bytes` to `name` inside the test folder; returns its path.
    QString writeFile(const QString &name, const QByteArray &bytes) const;
    QByteArray readFile(const QString &name) const;

    QTemporaryDir tmp_;
};

}  // namespace quxor::testing
