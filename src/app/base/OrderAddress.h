#pragma once
// The maker's order address: where Send by E-mail sends a saved order. It is
// a setting in the same place as the access codes; where the user has none,
// an administrator's system-wide settings (/etc/xdg) may give one.

#include <QString>

// The address set for the user, else the system-wide one; empty when
// neither is set or the stored text is not one e-mail address.
QString OrderAddress();

// Whether the text is exactly one plain e-mail address, local@domain.name:
// one line, no name or angle brackets, no second address, nothing that a
// mail program or a mailto: link would read as more than an address.
bool IsOneMailAddress(const QString& text);

enum class StoreResult { Stored, NotOneAddress, SettingsDamaged, WriteFailed };

// Stores the address in the user's settings, which stay readable by their
// owner only. Nothing is written unless the address is one address and the
// settings file is sound.
StoreResult StoreOrderAddress(const QString& address);
