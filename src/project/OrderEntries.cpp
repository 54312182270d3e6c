/*
 * Copies a decoded StoredOrder into WizardEntries field by field. Where the entries have
 * alternative fields, such as the two file size indexes or the character and hex texts, only the
 * one the order chose is set and the other keeps its initial value.
 */
#include "OrderEntries.h"

#include <string>

namespace kelmark {

void CopyAddress(const StoredOrder& order, WizardEntries& e) {
    e.companyName = order.companyName;
    e.contact = order.contact;
    e.streetAddress = order.streetAddress;
    e.mailStop = order.mailStop;
    e.city = order.city;
    e.state = order.state;
    e.zip = order.zip;
    e.country = order.country;
    e.phoneAreaCode = order.phone.areaCode;
    e.phoneNumber = order.phone.number;
    e.faxAreaCode = order.fax.areaCode;
    e.faxNumber = order.fax.number;
}

WizardEntries EntriesOfStoredOrder(const StoredOrder& order) {
    WizardEntries e;
    CopyAddress(order, e);
    e.deviceText = ByteString(order.deviceText);
    if (order.fileSize.use512Group) {
        e.fileSize512Index = order.fileSize.item;
    } else {
        e.fileSize1024Index = order.fileSize.item;
    }
    // Without a directory entry both name choices keep their initial values. For the default name
    // only the check mark is set and the name fields are left alone.
    if (order.entry) {
        e.defaultNameChecked = order.entry->isDefaultName;
        e.specifiedNameChecked = !order.entry->isDefaultName;
        if (e.specifiedNameChecked) {
            e.fileName = order.entry->name;
            e.fileExtension = order.entry->extensionText;
        }
    }
    e.writeProtect = order.writeProtected;

    // The entries hold the count as text, so 8 becomes "8".
    e.serialByteCount = std::to_string(order.serialByteCount);
    e.countStyle = ByteString(order.countStyle);
    e.serialStartNumber = order.startNumber;

    e.textType = ByteString(order.textType);
    if (order.textType == kTextTypeCharacters) {
        e.charText1 = order.shownText1;
        e.charText2 = order.shownText2;
    } else {
        e.hexText1 = order.shownText1;
        e.hexText2 = order.shownText2;
    }
    return e;
}

} // namespace kelmark
