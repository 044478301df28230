/*
 * Writes a text field out of line, making the extras block first if there is none.
 */
#include "model/element/element_extras.h"

void CElementExtras::StoreText(CSharedText CFields::*field, std::string_view text) {
  Fields().*field = CSharedText(std::string(text));
}
