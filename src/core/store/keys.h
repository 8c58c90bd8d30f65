// The data field names the store reads most, interned once.
#pragma once

#include "core/base/value.h"

namespace vk::keys {

// Being inline variables, each key is a single object shared by every translation unit that
// includes this header.
inline const Key active{"active"};
inline const Key amount{"amount"};
inline const Key barcode{"barcode"};
inline const Key bill{"bill"};
inline const Key buy{"buy"};
// Ledger::_put fills this field with the acting user on new records that are not books.
inline const Key by{"by"};
inline const Key category{"category"};
inline const Key currency{"currency"};
inline const Key date{"date"};
inline const Key due{"due"};
// The only key whose stored name differs from its C++ name: records hold the field as due_days.
inline const Key dueDays{"due_days"};
inline const Key every{"every"};
inline const Key item{"item"};
inline const Key kind{"kind"};
inline const Key lines{"lines"};
inline const Key low{"low"};
inline const Key mode{"mode"};
inline const Key name{"name"};
inline const Key next{"next"};
inline const Key no{"no"};
inline const Key note{"note"};
inline const Key opening{"opening"};
inline const Key paid{"paid"};
inline const Key party{"party"};
inline const Key phone{"phone"};
inline const Key qty{"qty"};
inline const Key rate{"rate"};
inline const Key rule{"rule"};
inline const Key type{"type"};
inline const Key unit{"unit"};

}  // namespace vk::keys
