// The whiteboard id as a Qt item data value: the user type "tag_WBID",
// registered on first use.
#ifndef MEETING_CONFERENCE_UI_WHITEBOARD_WRAPPER_WB_ID_META_TYPE_H_
#define MEETING_CONFERENCE_UI_WHITEBOARD_WRAPPER_WB_ID_META_TYPE_H_

#include <QMetaType>
#include <QVariant>

#include "meeting/whiteboard/common/wb_id.h"

Q_DECLARE_METATYPE(wb::WBID)

QVariant WbIdToVariant(const wb::WBID& id);
// Number -1 and no owner for a variant that holds no id.
wb::WBID WbIdFromVariant(const QVariant& value);

#endif  // MEETING_CONFERENCE_UI_WHITEBOARD_WRAPPER_WB_ID_META_TYPE_H_
