// The Scope client library's entry points and records as it lays them out (packed, little-endian,
// texts zero-terminated or zero-filled), shared by the binding and the tests' stand-in.
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" {

#pragma pack(push, 1)

// Takes 50 bytes inside TParam_Coleta_Ext. TamMin and TamMax have no room for a terminator when
// both characters are used, so read them by field size.
struct ScopeDadosExt {
    char Sigla[3];
    char Rotulo[41];
    std::uint8_t AceitaVazio;
    std::uint8_t QtdCasasDecimais;
    char TamMin[2];
    char TamMax[2];
};

// RespostaValida reads both bounds as cents, and a bound that comes out as zero sets no limit.
// Twelve digits fill a field completely, so no zero byte can be relied on.
struct ScopeDadosLimite {
    char Inferior[12];
    char Superior[12];
};

// The description of a collection step.
struct TParam_Coleta_Ext {
    // Selects the entry type, lengths and mask in DefinicaoCampo and the matching check in
    // RespostaValida.
    std::uint8_t FormatoDado;
    std::uint8_t HabTeclas;
    char CodBandeira[3];
    char CodRede[3];
    char MsgOp1[64];
    char MsgOp2[64];
    char MsgCl1[64];
    char MsgCl2[64];
    std::uint8_t UsaExt;
    ScopeDadosExt Ext;
    // RespostaValida applies Limite only when this is 1; the 24 bytes are present either way.
    std::uint8_t UsaLimites;
    ScopeDadosLimite Limite;
    std::uint16_t IdColetaExt;
    // Brings the record to its 439 bytes. A field added from this area must shorten it by the same
    // amount.
    char Reservado[97];
};

// Not interchangeable with TParam_Coleta_Ext: FormatoDado is 16 bits wide here and starts at byte
// 2, against 8 bits at byte 0 there.
struct Param_Coleta {
    std::uint16_t Bandeira;
    std::uint16_t FormatoDado;
    std::uint16_t HabTeclas;
    char MsgOp1[64];
    char MsgOp2[64];
    char MsgCl1[64];
    char MsgCl2[64];
    char WrkKey[17];
    // Sits at the odd offset 279 (262 + 17) because of the packing, so use it by value and not
    // through an ordinary pointer to a 16-bit integer.
    std::uint16_t PosMasterKey;
    char PAN[20];
    std::uint8_t UsaCriptoPinpad;
    std::uint8_t IdModoPagto;
    std::uint8_t AceitaCartaoDigitado;
    char Reservado[105];
};

struct Coleta_Msg {
    char Op1[64];
    char Op2[64];
    char Cl1[64];
    char Cl2[64];
};

struct ScopeCheque {
    char Banco[4];
    char Agencia[5];
    char NumCheque[13];
    char Valor[13];
    char BomPara[9];
    char CodAut[11];
    char Municipio[41];
};

// What the pin-pad image load is handed.
struct ScopeCargaImagem {
    std::int32_t Versao;
    char Nome[9];
    // A single character, not a zero-terminated text.
    char Tipo;
    char Arquivo[257];
    char Pasta[321];
};

#pragma pack(pop)

// ScopeGetParam_t and ScopeRegistro_t take a bare void* with no length, so a record of the wrong
// size would go unnoticed at the call. These checks stop the build instead. Here 2 + 6 + 4 × 64
// gives 264 for UsaExt, and 50 bytes of Ext after it put UsaLimites at 315.
static_assert(sizeof(TParam_Coleta_Ext) == 439 && offsetof(TParam_Coleta_Ext, UsaExt) == 264
              && offsetof(TParam_Coleta_Ext, UsaLimites) == 315 && offsetof(TParam_Coleta_Ext, IdColetaExt) == 340);
static_assert(sizeof(Param_Coleta) == 409 && offsetof(Param_Coleta, WrkKey) == 262
              && offsetof(Param_Coleta, PAN) == 281 && offsetof(Param_Coleta, Reservado) == 304);
static_assert(sizeof(Coleta_Msg) == 256);
static_assert(sizeof(ScopeCheque) == 96 && offsetof(ScopeCheque, Municipio) == 55);
// Pasta starts at 4 + 9 + 1 + 257 = 271, and its 321 bytes complete the 592.
static_assert(sizeof(ScopeCargaImagem) == 592 && offsetof(ScopeCargaImagem, Pasta) == 271);

using ScopeOpen_t = std::int32_t (*)(const char*, const char*, const char*, const char*);
using ScopeSemArgs_t = std::int32_t (*)();
using ScopeVersao_t = std::int32_t (*)(char*, std::int32_t);
using ScopeTexto_t = std::int32_t (*)(const char*);
using ScopeDoisTextos_t = std::int32_t (*)(const char*, const char*);
using ScopeCarteiraVirtualEx2_t = std::int32_t (*)(const char*, std::uint16_t, std::uint16_t, std::uint16_t);
using ScopePagamentoConta_t = std::int32_t (*)(std::uint16_t);
using ScopeGetParam_t = std::int32_t (*)(std::uint16_t, void*);
using ScopeResumeParam_t = std::int32_t (*)(std::int32_t, const char*, std::uint16_t, std::int32_t);
using ScopeRegistro_t = std::int32_t (*)(void*);
using ScopeGetCupomEx_t = std::int32_t (*)(std::int32_t, char*, std::int32_t, char*, std::int32_t, char*,
                                           std::int32_t, char*, std::uint8_t*);
using ScopeFechaSessaoTEF_t = std::int32_t (*)(std::uint8_t, std::uint8_t*);
using ScopeInteiro_t = std::int32_t (*)(std::int32_t);
using ScopeObtemCampoExt3_t = std::int32_t (*)(std::int32_t, std::uint32_t, std::uint32_t, std::uint32_t,
                                               std::uint32_t, std::int32_t, char*);
using ScopeRecuperaOperadorasRecCel_t = std::int32_t (*)(std::int32_t, char*, std::int32_t);
using ScopeRecuperaValoresRecCel_t = std::int32_t (*)(std::uint8_t, char*, std::int32_t);
using ScopeConfigura_t = std::int32_t (*)(std::int32_t, std::int32_t);
using ScopeByte_t = std::int32_t (*)(std::uint8_t);
using ScopeConsultaPP_t = std::int32_t (*)(std::uint8_t*, std::uint8_t*, std::uint8_t*);
using ScopeMenuRecuperaItens_t = std::int32_t (*)(std::uint8_t, char*, std::uint16_t);
using ScopePPOpenSecure_t = std::int32_t (*)(std::uint16_t, const char*);
using ScopeBuffer_t = std::int32_t (*)(char*);
using ScopePPStartGetData_t = std::int32_t (*)(std::uint16_t, std::uint16_t, std::uint16_t);
using ScopePPGetData_t = std::int32_t (*)(std::uint16_t, char*);
using ScopePPMMFileList_t = std::int32_t (*)(char*, std::int32_t*);
using ScopePPGetInfoEx_t = std::int32_t (*)(std::int32_t, std::int32_t, char*);

} // extern "C"
