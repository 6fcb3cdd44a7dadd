#pragma once

#include <QString>

namespace calc {

// Longest remarks text a record can hold (characters).
inline constexpr int kRemarksLength = 255;

// Puts `remark` in front of the earlier remarks of a record: remark + ", " + earlier,
// or the remark alone when the earlier remarks are empty, cut to 255 characters.
// The newest remark thus stands first and the end of a long text is lost.
// Trailing blanks and NUL characters of `earlier` (the padding of a fixed-length
// text field) are not remarks and are dropped; a text of nothing but padding is empty.
// An empty remark adds nothing, not even the separator.
QString prependRemark(const QString& remark, const QString& earlier);

} // namespace calc
