#pragma once
// A registry of its own for every test: a fresh database file in a
// temporary folder, used by the API for the test's lifetime.
#include <registry/key.h>
#include <registry/registry.h>
#include <registry/store.h>

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        store_ = std::make_unique<reg::ScopedStore>(dbFile());
        ASSERT_TRUE(store_->isOpen());
    }
    void TearDown() override { store_.reset(); }

    QString dbFile() const { return dir_.filePath(QStringLiteral("registry.db")); }
    QString path(const char* name) const { return dir_.filePath(QString::fromUtf8(name)); }

    static QByteArray sz(const char* text) { return QByteArray(text, qsizetype(strlen(text)) + 1); }

    // Writes `data` as `name` under HKLM\<key>, creating the key.
    static void put(const QString& key, const QString& name, reg::DWORD type, QByteArrayView data)
    {
        reg::Key k = reg::Key::create(reg::HKEY_LOCAL_MACHINE, key);
        ASSERT_TRUE(k.isOpen()) << k.error();
        ASSERT_EQ(k.writeBytes(name, data, type), reg::ERROR_SUCCESS);
    }

    QTemporaryDir dir_;
    std::unique_ptr<reg::ScopedStore> store_;
};
