#pragma once

#include <QPointer>
#include <QString>

namespace quorvel {

class frmProgress;

// The progress window of a workbook import: the loaded "frmProgress" (made and shown when none is), with
// its caption, "Importing data..." on the first line and the counts of read and refused rows. The menu
// command that ran the import closes it.
class ImportProgress {
public:
    explicit ImportProgress(const QString& caption);
    // The first counter: rows read so far.
    void setRead(int count);
    // The second counter: rows refused.
    void setRefused(int count);

private:
    QPointer<frmProgress> m_window;
};

} // namespace quorvel
