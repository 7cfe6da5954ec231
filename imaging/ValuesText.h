#pragma once

#include "core/model/clsMemMan.h"

#include <string>

// ValuesText: the named text values of a picture as one line, each entry
// "name=value", joined by ";" in the store's order. Nothing is escaped, so
// names and values with ";" or "=" do not survive the way back.
namespace imaging {

// The one-column store's entries as ValuesText; "" for an empty store.
std::string ValuesText(clsMemMan& store);

// Replaces the store's entries by those of the text: empty text (or spaces only)
// empties the store; in each ";"-separated piece the text before the first
// "=" is the name and the text up to a second "=" the value. A piece
// without "=" (also an empty piece, as after a final ";") makes the whole
// text malformed: RunTimeError SubscriptOutOfRange (9), and the store keeps
// its old entries.
void SetValuesText(clsMemMan& store, const std::string& text);

} // namespace imaging
