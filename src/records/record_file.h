#pragma once
// Record files: files of 9162-byte sample records addressed by number (record n at byte
// (n - 1) * 9162, no header). The work file, the resume file, the compaction scratch file and
// the own ".SLV" files share this format.
#include "records/sample_record.h"

#include <QFile>
#include <QString>
#include <cstdint>
#include <memory>

namespace records {

// One open record file.
class RecordFile {
public:
    // Opens for reading and writing (a missing file is created empty), or read-only.
    enum class Mode { ReadWrite, ReadOnly };
    bool open(const QString& path, Mode mode = Mode::ReadWrite);
    void close();
    bool isOpen() const { return file_.isOpen(); }
    QString path() const { return file_.fileName(); }

    // Number of whole records; a trailing part shorter than one record is not a record.
    int32_t count() const;

    // Record n (1-based). A record beyond the end of the file, or a trailing part, reads as an
    // empty record (every field zero). Returns false only when the file cannot be read.
    bool read(int32_t n, ProbenDatensatz& record);
    // Writes record n in place or extends the file (gaps are filled with empty records).
    bool write(int32_t n, const ProbenDatensatz& record);

private:
    QFile file_;
    qint64 size_ = 0; // bytes in the file, kept here so that reads and writes need no stat call
};

// "~Siltavo.TMP" / "~Siltavo.RSM" in the program folder.
QString ArbeitsdateiPfad();
QString WiederaufnahmeDateiPfad();
// The compaction scratch file: the work-file path without its last four characters + "_Z1.TMP".
QString KompaktierungsDateiPfad();

// Opens the work file (a missing file is created). Returns true when it is open; when it cannot
// be opened, says so once in a message box and returns false.
bool ArbeitsdateiOeffnen();
// Closes the work file when it is open; closing twice is harmless.
void ArbeitsdateiSchliessen();
bool ArbeitsdateiOffen();
// The open work file (for stages that read and write many records).
RecordFile& Arbeitsdatei();

// ProbenPuffer := record n of the work file / record n of the work file := ProbenPuffer.
bool DatensatzLesen(int32_t n);
bool DatensatzSchreiben(int32_t n);

// Copies every live record (not deleted, Nr >= 1) of the source file into the target file,
// renumbered from 1, or from AnzahlDatensaetze + 1 when `append` is -1; sets AnzahlDatensaetze.
// The target is written beside the old one (read while appending) and renamed into place only
// when every write and the sync to the disk succeeded. Only regular files are read: a named
// pipe or a device is refused at once. The source is streamed, so even a huge (sparse) file
// takes no more memory than a small one. When the source cannot be read or the new target
// cannot be written (a full disk), the target stays byte for byte as it was, no file is
// created, AnzahlDatensaetze is unchanged, the failure is shown once in a message box and the
// result is false; callers add no message of their own. When the target (or the source) is
// the open work file, it is closed around the copy and opened again afterwards. ProbenPuffer
// is not touched.
// With `leer` = Ablehnen a source that yields no live record is refused the same way: the target
// stays, and one message names the file (the open flows never replace records by nothing).
enum class LeereQuelle { Kopieren, Ablehnen };
bool DatensaetzeKopieren(const QString& source, const QString& target, int16_t append,
                         LeereQuelle leer = LeereQuelle::Kopieren);

// Live records (Nr at least 1, not deleted) of a record file; -1 when it cannot be read.
int32_t LebendeDatensaetze(const QString& path);

} // namespace records
