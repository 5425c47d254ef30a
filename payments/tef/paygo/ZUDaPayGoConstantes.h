// The codes of the PayGo Web library that the client's own logic names.
#pragma once

#include <QtGlobal>

namespace kiv::payments::tef::paygo::pw {

// return codes
inline constexpr qint16 RET_OK = 0;
// RET_OK is zero and the codes from here on are negative, so a sign test separates them. This one
// sits apart at -2599, outside the run from -2499 to -2482 that holds the others, and a range
// check on that run would miss it.
inline constexpr qint16 RET_FROMHOSTPENDTRN = -2599;
inline constexpr qint16 RET_INVPARAM = -2499;
inline constexpr qint16 RET_NOTINST = -2498;
inline constexpr qint16 RET_MOREDATA = -2497;
inline constexpr qint16 RET_NODATA = -2496;
inline constexpr qint16 RET_DISPLAY = -2495;
inline constexpr qint16 RET_INVCALL = -2494;
inline constexpr qint16 RET_NOTHING = -2493;
// The run has holes: no constant stands for -2492 or, further down, for -2489. A switch over raw
// codes needs a default branch for values without a name here.
inline constexpr qint16 RET_CANCEL = -2491;
inline constexpr qint16 RET_TIMEOUT = -2490;
inline constexpr qint16 RET_TRNNOTINIT = -2488;
inline constexpr qint16 RET_DLLNOTINIT = -2487;
inline constexpr qint16 RET_FALLBACK = -2486;
inline constexpr qint16 RET_WRITERR = -2485;
inline constexpr qint16 RET_PPCOMERR = -2484;
inline constexpr qint16 RET_NOMANDATORY = -2483;
inline constexpr qint16 RET_INVALIDTRN = -2482;

// operations
inline constexpr quint8 OPER_ADMIN = 32;
inline constexpr quint8 OPER_SALE = 33;
inline constexpr quint8 OPER_SALEVOID = 34;
// 252 does not fit a signed 8-bit integer, whose maximum is 127; held in a qint8 it would turn
// into -4. Keep operation codes in quint8.
inline constexpr quint8 OPER_VERSION = 252;

// fields
inline constexpr quint16 INFO_RET = 0;
// Field codes are sparse, running from 0 to 49040, so they suit a map key or a switch and not an
// array index.
inline constexpr quint16 INFO_POSID = 17;
inline constexpr quint16 INFO_AUTNAME = 21;
inline constexpr quint16 INFO_AUTVER = 22;
inline constexpr quint16 INFO_AUTDEV = 23;
inline constexpr quint16 INFO_DESTTCPIP = 27;
inline constexpr quint16 INFO_MERCHCNPJCPF = 28;
inline constexpr quint16 INFO_AUTCAP = 36;
inline constexpr quint16 INFO_TOTAMNT = 37;
inline constexpr quint16 INFO_CURRENCY = 38;
inline constexpr quint16 INFO_CURREXP = 39;
inline constexpr quint16 INFO_FISCALREF = 40;
inline constexpr quint16 INFO_CARDTYPE = 41;
inline constexpr quint16 INFO_REQNUM = 50;
inline constexpr quint16 INFO_AUTHSYST = 53;
inline constexpr quint16 INFO_VIRTMERCH = 54;
inline constexpr quint16 INFO_AUTMERCHID = 56;
inline constexpr quint16 INFO_FINTYPE = 59;
inline constexpr quint16 INFO_INSTALLMENTS = 60;
inline constexpr quint16 INFO_INSTALLMDATE = 61;
inline constexpr quint16 INFO_RESULTMSG = 66;
inline constexpr quint16 INFO_CNFREQ = 67;
inline constexpr quint16 INFO_AUTLOCREF = 68;
inline constexpr quint16 INFO_AUTEXTREF = 69;
inline constexpr quint16 INFO_TRNORIGDATE = 87;
inline constexpr quint16 INFO_TRNORIGNSU = 88;
inline constexpr quint16 INFO_TRNORIGAMNT = 96;
// 98 here and 254 in INFO_TRNORIGAUTHCODE are two separate fields despite the similar names. Both
// are quint16, so swapping them compiles.
inline constexpr quint16 INFO_TRNORIGAUTH = 98;
inline constexpr quint16 INFO_LANGUAGE = 108;
inline constexpr quint16 INFO_PROCESSMSG = 111;
inline constexpr quint16 INFO_TRNORIGREQNUM = 114;
inline constexpr quint16 INFO_TRNORIGTIME = 115;
inline constexpr quint16 INFO_CNCDSPMSG = 116;
inline constexpr quint16 INFO_CNCPPMSG = 117;
inline constexpr quint16 INFO_TRNORIGLOCREF = 120;
inline constexpr quint16 INFO_CARDFULLPAN = 193;
inline constexpr quint16 INFO_CARDEXPDATE = 194;
inline constexpr quint16 INFO_BARCODENTMODE = 233;
inline constexpr quint16 INFO_BARCODE = 234;
inline constexpr quint16 INFO_MERCHADDDATA4 = 243;
inline constexpr quint16 INFO_AUTHMNGTUSER = 245;
inline constexpr quint16 INFO_AUTHTECHUSER = 246;
inline constexpr quint16 INFO_TRNORIGAUTHCODE = 254;
inline constexpr quint16 INFO_PAYMNTTYPE = 7969;
inline constexpr quint16 INFO_MERCHNAMEPDC = 7993;
inline constexpr quint16 INFO_AUTHPOSQRCODE = 8055;
inline constexpr quint16 INFO_USINGPINPAD = 32513;
inline constexpr quint16 INFO_PPCOMMPORT = 32514;
inline constexpr quint16 INFO_IDLEPROCTIME = 32516;
// The PND codes, 32517 to 32521, are separate from the codes with the same endings above:
// INFO_REQNUM is 50, INFO_TRNORIGREQNUM is 114 and INFO_PNDREQNUM is 32519.
inline constexpr quint16 INFO_PNDAUTHSYST = 32517;
inline constexpr quint16 INFO_PNDVIRTMERCH = 32518;
inline constexpr quint16 INFO_PNDREQNUM = 32519;
inline constexpr quint16 INFO_PNDAUTLOCREF = 32520;
inline constexpr quint16 INFO_PNDAUTEXTREF = 32521;
inline constexpr quint16 INFO_PPINFO = 32533;
inline constexpr quint16 INFO_DSPQRPREF = 32592;
// 49040 is above 32767, the qint16 maximum, so field codes must stay in an unsigned 16-bit type;
// as a qint16 this one would become -16496.
inline constexpr quint16 INFO_UNIQUEID = 49040;

// capture types
inline constexpr quint8 DAT_MENU = 1;
inline constexpr quint8 DAT_TYPED = 2;
inline constexpr quint8 DAT_CARDINF = 3;
// Capture types skip 4, 7, 8 and 15, so a value is not a position in the list: this one is fourth
// and has the value 5.
inline constexpr quint8 DAT_PPENTRY = 5;
inline constexpr quint8 DAT_PPENCPIN = 6;
inline constexpr quint8 DAT_CARDOFF = 9;
inline constexpr quint8 DAT_CARDONL = 10;
inline constexpr quint8 DAT_PPCONF = 11;
inline constexpr quint8 DAT_BARCODE = 12;
inline constexpr quint8 DAT_PPREMCRD = 13;
inline constexpr quint8 DAT_PPGENCMD = 14;
inline constexpr quint8 DAT_PPDATAPOSCNF = 16;
inline constexpr quint8 DAT_USERAUTH = 17;
inline constexpr quint8 DAT_DSPCHECKOUT = 18;
inline constexpr quint8 DAT_TSTKEY = 19;
inline constexpr quint8 DAT_DSPQRCODE = 20;

} // namespace kiv::payments::tef::paygo::pw
