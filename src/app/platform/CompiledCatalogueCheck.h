#pragma once

#include <QByteArrayView>

namespace qm {

// Whether the bytes of a compiled catalogue (.qm) can be handed to QTranslator: they are walked as Qt
// 6.4's reader walks them when it loads and when it looks a message up, and are sound only when every
// block header and block lies inside them, the context table and every one of its chains lies inside
// its block, every hash-table entry is whole and leads into the messages block, and every field of
// each message it leads to lies inside that block. The reader checks none of this, so a catalogue with
// changed bytes would make it read far outside them. A catalogue that translates nothing (no hash table
// or no messages, such as one that is only a header) and one that names other catalogues to load (a
// dependencies block, whose files the reader would load unchecked) are not sound either. Reads nothing
// but `bytes`, at most a few times over.
bool isSoundCatalogue(QByteArrayView bytes);

} // namespace qm
