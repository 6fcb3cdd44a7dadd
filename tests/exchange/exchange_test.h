#pragma once
// Helpers of the exchange file tests: files of given bytes in the test's program folder, the
// three input texts of imported records, and a work table filled from records.
#include "worktable/work_table_test.h"

#include "exchange/sample_import.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QDir>

#include <vector>

namespace exchange::testing_support {

// The exchange tests build on the work table's test helpers.
using namespace worktable;
using namespace worktable::testing_support;

// The three input texts of a record as readers see them.
struct Texts {
    QString name1, name2, petro;
    bool operator==(const Texts&) const = default;
};

inline void PrintTo(const Texts& t, std::ostream* os)
{
    *os << "{" << t.name1.toStdString() << " | " << t.name2.toStdString() << " | " << t.petro.toStdString() << "}";
}

inline Texts textsOf(const records::ProbenDatensatz& r)
{
    return Texts{r.Name1.clean(), r.Name2.clean(), r.Petrographie.clean()};
}

// A file in the folder holding exactly `bytes`.
inline QString writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    EXPECT_EQ(f.write(bytes), bytes.size());
    return path;
}

inline QByteArray readBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

// The test files of the repository's fixtures folder.
inline QString fixturePath(const QString& name)
{
    return QStringLiteral(SILTAVO_TEST_FIXTURES "/") + name;
}

class ExchangeTest : public WorkTableTest {
public:
    void SetUp() override
    {
        WorkTableTest::SetUp();
        TempDatenbankAnlegen();
    }

    // A new, empty record file for an import.
    records::RecordFile& target()
    {
        if (!target_.isOpen()) {
            EXPECT_TRUE(target_.open(folder.file(QStringLiteral("import.tmp"))));
        }
        return target_;
    }

    // Every record of a record file, in file order.
    static std::vector<records::ProbenDatensatz> recordsOf(records::RecordFile& file)
    {
        std::vector<records::ProbenDatensatz> list;
        for (int32_t n = 1; n <= file.count(); ++n) {
            records::ProbenDatensatz r;
            EXPECT_TRUE(file.read(n, r));
            list.push_back(r);
        }
        return list;
    }

    static std::vector<Texts> textsIn(records::RecordFile& file)
    {
        std::vector<Texts> list;
        for (const auto& r : recordsOf(file))
            list.push_back(textsOf(r));
        return list;
    }

    // Imports the file at `path` into a new record file of its own as records 1, 2, ...; the
    // texts of the records it holds afterwards.
    using Importer = SampleImport (*)(const QString&, records::RecordFile&, int32_t);
    std::vector<Texts> importFresh(Importer importer, const QString& path, SampleImport* result = nullptr)
    {
        const QString name = folder.file(QStringLiteral("frisch.tmp"));
        QFile::remove(name);
        records::RecordFile file;
        EXPECT_TRUE(file.open(name));
        const SampleImport r = importer(path, file, 1);
        if (result)
            *result = r;
        return textsIn(file);
    }

    records::RecordFile target_;
};

} // namespace exchange::testing_support
