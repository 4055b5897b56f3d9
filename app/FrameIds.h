#pragma once
// Window, menu and tool ids of the main window. The sockets' event ids
// belong to the sockets' owners, which receive those events themselves:
// WxChatView::kSocketId (the browser splitter's number), and
// ServerBrowser::kGlobalSocketId and kQuerySocketId.
enum FrameId {
    ID_MAIN_FRAME = 1,
    ID_MAIN_SPLITTER = 1001,
    ID_BROWSER_SPLITTER = 1002,
    ID_KEEP_CHAT_AT_BOTTOM = 1005,
    ID_SERVER_LIST = 1011,
    ID_DETAILS_SPLITTER = 1012,
    ID_PLAYER_LIST = 1013,
    ID_INFO_LIST = 1015,
    ID_TOOLBAR = 1027,
    ID_TOOL_CHAT = 1031,
    ID_MENU_CONNECT_CHAT = 1033,
    ID_MENU_DISCONNECT_CHAT = 1035,
    ID_CHAT_NOTEBOOK = 1058,
    ID_TOOL_GLOBAL = 1059,
    ID_TOOL_JOIN = 1061,
    ID_TOOL_REFRESH = 1063,
    ID_MENU_SHOW_STATUS = 1066,
    ID_MENU_CHANNEL_LIST = 1067,
    ID_MENU_JOIN_CHANNEL = 1069,
    ID_MENU_LEAVE_CHANNEL = 1070,
    ID_MENU_REFRESH = 1071,
    ID_MENU_CONNECT_GLOBAL = 1076,
    ID_MENU_DISCONNECT_GLOBAL = 1077,
    ID_MENU_JOIN_GAME = 1078,
    ID_MENU_OPTIONS = 1081,
    ID_MENU_EXIT = 1083,
    ID_MENU_ABOUT = 1085,
    // Finding a server: the tool bar's filter controls and the View menu.
    ID_FILTER_TEXT = 1101,
    ID_FILTER_HIDE_FULL,
    ID_FILTER_HIDE_EMPTY,
    ID_FILTER_OPEN_ONLY,
    ID_FILTER_PING,
    ID_MENU_FIND_SERVER,
    ID_MENU_HIDE_FULL,
    ID_MENU_HIDE_EMPTY,
    ID_MENU_OPEN_ONLY,
    ID_MENU_PING_ANY,  // then one item per ping limit, in order
    ID_MENU_PING_LAST = ID_MENU_PING_ANY + 3,
    ID_MENU_SORT_FIRST,  // one item per server list column, in order
    ID_MENU_SORT_LAST = ID_MENU_SORT_FIRST + 4,
    ID_MENU_SORT_ARRIVAL,
    ID_MENU_CANCEL_SLOT_WAIT,
    ID_FILTER_FAVOURITES,
    ID_MENU_TOGGLE_FAVOURITE,
    ID_MENU_FAVOURITES_ONLY,
    ID_MENU_STATUS_BAR,
    ID_MENU_SAVED_FIRST = 1300,  // the favourites' and recent servers' items
    ID_MENU_SAVED_LAST = ID_MENU_SAVED_FIRST + 5100,
};
