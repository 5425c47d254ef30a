// Field tables of the NF-e leaf groups: one row per element, in layout order. The writer takes from
// a row what it writes and how; the reader takes where each element's value goes.
#pragma once

#include "fiscal/base/CampoXml_p.h"
#include "fiscal/base/DFeEnums.h"
#include "fiscal/base/DFeCodigos.h"
#include "fiscal/base/DFeTexto.h"
#include "fiscal/base/DFeUtil.h"
#include "fiscal/base/ValidacoesFiscais.h"
#include "fiscal/base/XmlTexto.h"
#include "fiscal/nfe/NFeConversao.h"
#include "fiscal/nfe/document/EscritaXml.h"
#include "fiscal/nfe/document/TNFe.h"
#include "platform/text/Digits.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <cstdint>
#include <span>
#include <variant>

namespace kiv::fiscal::nfe::campos {

// Layout version that brought the field: the writer leaves it out of older documents; the reader
// reads it whatever the version.
enum class Desde : std::uint8_t { Sempre, V200, V300, V310, V400 };

// Gives the layout version as a number, so that a row can be compared with the version of the
// document: V310 becomes 3.10. Sempre becomes 0, below the versions listed, which suits a lower
// bound such as `desde`. In `ate` it means no limit and has to be tested for itself: a plain
// "version < 0" would leave the field out of every document.
constexpr double versaoDe(Desde d)
{
    // The enumerators count 0 to 4 and are not versions themselves: V310 has the underlying value
    // 3, so casting one to a number gives the wrong answer. There is no default case, which lets
    // the compiler warn when an enumerator is added to Desde without its number here.
    switch (d) {
    case Desde::Sempre: return 0;
    case Desde::V200: return 2.00;
    case Desde::V300: return 3.00;
    case Desde::V310: return 3.10;
    case Desde::V400: return 4.00;
    }
    // Reached only by a value that is none of the enumerators, such as one made by a cast; it then
    // counts as Sempre.
    return 0;
}
// A rate: 4 places and at most 7 characters, 2 and 5 before layout 3.10.
enum class Formato : std::uint8_t { Fixo, Aliquota };

// A field written as a code of the layout's table: its text from the record, and the record's value
// from the text read (an empty text when the element is missing).
template <class G>
struct Codigo {
    // Plain function pointers, so that a lambda without captures converts to them and the tables
    // stay constant expressions. This one is given the whole record, not one member, so the text
    // may be derived, as the bare digits of a CFOP are in kRetTransp.
    QString (*texto)(const G&);
    // Stores the value itself and returns nothing. It must cope with an empty text, since a
    // missing element arrives as one. It may refuse a text by throwing, as the year-and-month and
    // day-of-supply fields do.
    void (*ler)(G&, const QString&);
};

// A CNPJ or, when `tagCPF` is given and the number is a CPF's, a CPF: one of two elements. Written
// as digits (and letters), zero-filled when asked, with their check; read from whichever is there.
template <class G>
struct Documento {
    // One member holds either number, so the record itself keeps no mark of which of the two it
    // is: that has to come from the number.
    QString G::*membro;
    const char* idCPF = nullptr; // none: a CNPJ only
    // Zero-filling is on unless a row turns it off, and the Documento rows of this header
    // (carrier, issuer and technical contact) leave it on.
    bool preencherZeros = true;
};

// An aggregate without constructors: the rows are brace lists matched to the members by position,
// and whatever a row leaves out keeps the default below. Inserting or moving a member before
// `formato` would therefore shift the values of the rows. Settings that few rows need come after
// it and are given through the chained methods at the end, each of which returns a changed copy.
template <class G>
struct Campo {
    // The layout's number for the field, not a key: rows of one table may share it, as the six
    // rows of kTribCompraGov share "#1". To find a row, go by its tag.
    const char* id;
    // The element's name exactly as it stands in the XML, capitals included. It need not match the
    // record's member: "cilin" goes to Cilin, "vBC" of the import tax to vBc and "pISEspec" to
    // adRemIS. Renaming a member leaves the XML alone; changing a tag changes the document.
    Nome tag;
    // How the value is put as text. Nothing in the struct ties it to the type of the member, so a
    // row whose `tipo` does not suit its `membro` still compiles; check the two together when
    // adding a row.
    TZUDaTipoCampo tipo;
    // The least and the greatest size of the text, then 1 for a required field and 0 for an
    // optional one. Sizes count the decimal point: at 15 characters with two places, 12 digits are
    // left before it (15 - 1 - 2). Equal sizes fix the length, as 17 and 17 do for a chassis
    // number.
    std::int16_t min, max, ocorrencia;
    // Where the value lives; the alternative held also tells the writer and the reader how to
    // treat it. The compiler picks it from the member's type, and a member of some other type,
    // such as an enumeration, matches none and fails to compile. Such a field goes through Codigo,
    // with its two conversions.
    std::variant<platform::Decimal G::*, QString G::*, int G::*, QDateTime G::*, Codigo<G>, Documento<G>> membro;
    // May be an empty text, as in the rows of kOrigComb, so code that shows it can't count on
    // there being one.
    const char* descricao;
    Desde desde = Desde::Sempre;
    // A row marked Aliquota states the newer shape in `tipo` and `max` (tcDe4 and 7). The older
    // one, 2 places and 5 characters, is not in the row and follows from the mark alone.
    Formato formato = Formato::Fixo;
    // Written only before this layout version (Sempre: in every later one too).
    Desde ate = Desde::Sempre;
    // Before `tagDesde` the element had another name; the reader takes either.
    const char* tagAntiga = nullptr;
    // Has a meaning only together with `tagAntiga`; chamadoAntes sets both, so that neither is
    // given without the other.
    Desde tagDesde = Desde::Sempre;
    // A value the layout's own rule refuses (a state, a drawback number...): written all the same,
    // with an alert after the field's own.
    bool (*invalido)(const QString&) = nullptr;
    const char* tagAlerta = nullptr; // the name that alert gives, when not the element's
    // Required only from this layout version on, optional before it.
    Desde exigidoDesde = Desde::Sempre;
    // Required or not by another value of the group (0 or 1; -1 leaves the element out), instead of
    // `ocorrencia`.
    std::int16_t (*ocorrenciaDe)(const G&) = nullptr;
    // An attribute of the group's element, not a child; a required one's size is checked.
    bool atributo = false;
    // A state inscription checked against its group's state when the writer's options ask for it.
    bool (*inscricaoInvalida)(const G&) = nullptr;

    // Like the methods after it, returns a changed copy and leaves this row as it was, so that
    // calls can be chained on a temporary inside a constexpr table. The rule is given the record
    // and not just the text, because an inscription can be judged only with its state. It returns
    // true when the inscription is wrong.
    constexpr Campo inscricaoVerificada(bool (*regra)(const G&)) const
    {
        Campo c = *this;
        c.inscricaoInvalida = regra;
        return c;
    }
    // Marks the row as an attribute of the group's own element. Looking for it among the children
    // would find nothing, so a reader has to ask the group's node for it.
    constexpr Campo comoAtributo() const
    {
        Campo c = *this;
        c.atributo = true;
        return c;
    }
    // The limit itself is outside: with V400, a 3.10 document has the field and a 4.00 one does
    // not. Together with `desde` it makes a range, as for cSitTrib of the service tax, which is
    // written from 2.00 up to but not including 3.00.
    constexpr Campo somenteAntes(Desde v) const
    {
        Campo c = *this;
        c.ate = v;
        return c;
    }
    // The row's `tag` stays the newer name and `antiga` is the one used before `v`. For the
    // vehicle's J07 with V200, a 1.10 document gets "CM3" and a 2.00 one "cilin", both from the
    // same member.
    constexpr Campo chamadoAntes(Desde v, const char* antiga) const
    {
        Campo c = *this;
        c.tagDesde = v;
        c.tagAntiga = antiga;
        return c;
    }
    // Eases the row's own `ocorrencia` rather than replacing it: the row still says 1, and that 1
    // counts from version `v` on. A row with 0 would gain nothing from it.
    constexpr Campo exigidoDesdeVersao(Desde v) const
    {
        Campo c = *this;
        c.exigidoDesde = v;
        return c;
    }
    // The rule sees the whole record and its answer takes the place of the `ocorrencia` in the
    // row. A lambda given here must state its return type as std::int16_t: without it, "1 : 0"
    // makes an int, and a lambda returning int does not convert to this pointer.
    constexpr Campo exigidoSe(std::int16_t (*regra)(const G&)) const
    {
        Campo c = *this;
        c.ocorrenciaDe = regra;
        return c;
    }
    // `regra` answers true for a bad value, the reverse of the Validar... functions, hence the
    // negations in the rules below. It is given text even for a number, so a rule for a code
    // converts it back first. Calling this twice on a row keeps only the last rule and name:
    // leaving out the name sets it to null again.
    constexpr Campo verificado(bool (*regra)(const QString&), const char* nomeNoAlerta = nullptr) const
    {
        Campo c = *this;
        c.invalido = regra;
        c.tagAlerta = nomeNoAlerta;
        return c;
    }
};

using T = TZUDaTipoCampo;
using platform::Decimal;

// Rows stand in the order the elements have in the XML, so later fields are placed between old
// ones and not at the end. In a 3.10 document vICMSDeson is written while vFCP and vFCPST, which
// came with 4.00, are left out; in a 3.00 one vICMSDeson goes too. As an inline constexpr array,
// it is one object however many sources include the header.
inline constexpr Campo<TICMSTot> kICMSTot[] = {
    {"W03", "vBC", T::tcDe2, 1, 15, 1, &TICMSTot::vBC, "Valor da BC do ICMS"},
    {"W04", "vICMS", T::tcDe2, 1, 15, 1, &TICMSTot::vICMS, "Valor do ICMS"},
    {"W04a", "vICMSDeson", T::tcDe2, 1, 15, 1, &TICMSTot::vICMSDeson, "Valor do ICMS Desoneração", Desde::V310},
    {"W04c", "vFCPUFDest", T::tcDe2, 1, 15, 0, &TICMSTot::vFCPUFDest, "Valor do ICMS", Desde::V310},
    {"W04e", "vICMSUFDest", T::tcDe2, 1, 15, 0, &TICMSTot::vICMSUFDest, "Valor do ICMS", Desde::V310},
    {"W04g", "vICMSUFRemet", T::tcDe2, 1, 15, 0, &TICMSTot::vICMSUFRemet, "Valor do ICMS", Desde::V310},
    {"W04h", "vFCP", T::tcDe2, 1, 15, 1, &TICMSTot::vFCP,
     "Valor do ICMS relativo ao Fundo de Combate à Pobreza (FCP)", Desde::V400},
    {"W05", "vBCST", T::tcDe2, 1, 15, 1, &TICMSTot::vBCST, "Valor da BC do ICMS ST"},
    {"W06", "vST", T::tcDe2, 1, 15, 1, &TICMSTot::vST, "Valor TOTAL Icms substituição Tributária"},
    {"W06a", "vFCPST", T::tcDe2, 1, 15, 1, &TICMSTot::vFCPST, "Valor do FCP retido por Substituição Tributária",
     Desde::V400},
    {"W06b", "vFCPSTRet", T::tcDe2, 1, 15, 1, &TICMSTot::vFCPSTRet,
     "Valor do FCP retido por Substituição Tributária", Desde::V400},
    {"W06b1", "qBCMono", T::tcDe2, 1, 15, 0, &TICMSTot::qBCMono, "Quantidade tributada", Desde::V400},
    {"W06c", "vICMSMono", T::tcDe2, 1, 15, 0, &TICMSTot::vICMSMono, "Valor do ICMS próprio", Desde::V400},
    {"W06c1", "qBCMonoReten", T::tcDe2, 1, 15, 0, &TICMSTot::qBCMonoReten, "Quantidade tributada sujeita a retenção",
     Desde::V400},
    {"W06d", "vICMSMonoReten", T::tcDe2, 1, 15, 0, &TICMSTot::vICMSMonoReten, "Valor do ICMS com retenção",
     Desde::V400},
    {"W06d1", "qBCMonoRet", T::tcDe2, 1, 15, 0, &TICMSTot::qBCMonoRet, "Quantidade tributada retida anteriormente",
     Desde::V400},
    {"W06e", "vICMSMonoRet", T::tcDe2, 1, 15, 0, &TICMSTot::vICMSMonoRet, "Valor do ICMS retido anteriormente",
     Desde::V400},
    {"W07", "vProd", T::tcDe2, 1, 15, 1, &TICMSTot::vProd, "Valor Total Bruto dos Produtos ou Serviços"},
    {"W08", "vFrete", T::tcDe2, 1, 15, 1, &TICMSTot::vFrete, "Valor Total do Frete"},
    {"W09", "vSeg", T::tcDe2, 1, 15, 1, &TICMSTot::vSeg, "Valor Total do Seguro"},
    {"W10", "vDesc", T::tcDe2, 1, 15, 1, &TICMSTot::vDesc, "Valor do desconto"},
    {"W11", "vII", T::tcDe2, 1, 15, 1, &TICMSTot::vII, "Valor do Imposto de Importação"},
    {"W12", "vIPI", T::tcDe2, 1, 15, 1, &TICMSTot::vIPI, "Valor do Imposto sobre Produtos Industrializados"},
    {"W12a", "vIPIDevol", T::tcDe2, 1, 15, 1, &TICMSTot::vIPIDevol, "Valor do IPI Devolvido", Desde::V400},
    {"W13", "vPIS", T::tcDe2, 1, 15, 1, &TICMSTot::vPIS, "Valor do PIS"},
    {"W14", "vCOFINS", T::tcDe2, 1, 15, 1, &TICMSTot::vCOFINS, "Valor do COFINS"},
    {"W15", "vOutro", T::tcDe2, 1, 15, 1, &TICMSTot::vOutro, "Outras Despesas Acessórias"},
    {"W16", "vNF", T::tcDe2, 1, 15, 1, &TICMSTot::vNF, "Valor Total do DF-e"},
    {"W16a", "vTotTrib", T::tcDe2, 1, 15, 0, &TICMSTot::vTotTrib, "Valor Aproximado Total de Tributos"},
};

// Each row is optional, so the table alone can't tell whether the group has anything to say: with
// no value given, no row asks to be written. Whether the enclosing element appears is for the code
// that uses the table.
inline constexpr Campo<TretTrib> kRetTrib[] = {
    {"W24", "vRetPIS", T::tcDe2, 1, 15, 0, &TretTrib::vRetPIS, "Valor Retido do PIS"},
    {"W25", "vRetCOFINS", T::tcDe2, 1, 15, 0, &TretTrib::vRetCOFINS, "Valor Retido do COFINS"},
    {"W26", "vRetCSLL", T::tcDe2, 1, 15, 0, &TretTrib::vRetCSLL,
     "Valor Retido da CONTRIBUIÇÃO SOCIAL SOBRE O LUCRO LÍQUIDO"},
    {"W27", "vBCIRRF", T::tcDe2, 1, 15, 0, &TretTrib::vBCIRRF, "Base de Cálculo do IRRF"},
    {"W28", "vIRRF", T::tcDe2, 1, 15, 0, &TretTrib::vIRRF, "Valor do Imposto de Renda Retido na Fonte"},
    {"W29", "vBCRetPrev", T::tcDe2, 1, 15, 0, &TretTrib::vBCRetPrev,
     "Base de Cálculo da Retenção da Previdência Social"},
    {"W30", "vRetPrev", T::tcDe2, 1, 15, 0, &TretTrib::vRetPrev, "Valor da Retenção da Previdência Social"},
};

// The names vDif and vDevTrib come back in the municipal and CBS totals and in the item groups. A
// table covers the children of one element, so its names must be looked up among that element's
// direct children, as NoXml::filho does; a search through the whole document could take the value
// of another group.
inline constexpr Campo<TgIBSUFTot> kIBSUFTot[] = {
    {"W38", "vDif", T::tcDe2, 1, 15, 1, &TgIBSUFTot::vDif, "Valor do Diferimento"},
    {"W39", "vDevTrib", T::tcDe2, 1, 15, 1, &TgIBSUFTot::vDevTrib, "Valor do tributo devolvido"},
    {"W41", "vIBSUF", T::tcDe2, 1, 15, 1, &TgIBSUFTot::vIBSUF, "Valor do IBS de competência da UF"},
};

// The municipal counterpart of kIBSUFTot: the same three steps in the same order, under other ids
// and with another last name. The record type differs as well, so passing the state's record with
// this table does not compile.
inline constexpr Campo<TgIBSMunTot> kIBSMunTot[] = {
    {"W43", "vDif", T::tcDe2, 1, 15, 1, &TgIBSMunTot::vDif, "Valor do Diferimento"},
    {"W44", "vDevTrib", T::tcDe2, 1, 15, 1, &TgIBSMunTot::vDevTrib, "Valor do tributo devolvido"},
    {"W46", "vIBSMun", T::tcDe2, 1, 15, 1, &TgIBSMunTot::vIBSMun, "Valor do IBS de competência do Município"},
};

// Three of the four rates are marked Aliquota and change shape with the layout; pICMSInter is not,
// and keeps two places in all of them. A rate of 18 in pICMSUFDest is "18.0000" from 3.10 on and
// "18.00" before, while 12 in pICMSInter is "12.00" in both. vBCFCPUFDest alone waits for layout
// 4.00.
inline constexpr Campo<TICMSUFDest> kICMSUFDest[] = {
    {"NA03", "vBCUFDest", T::tcDe2, 1, 15, 1, &TICMSUFDest::vBCUFDest, "Valor da BC do ICMS na UF do destinatário"},
    {"NA04", "vBCFCPUFDest", T::tcDe2, 1, 15, 1, &TICMSUFDest::vBCFCPUFDest,
     "Valor da BC do ICMS na UF do destinatário", Desde::V400},
    {"NA05", "pFCPUFDest", T::tcDe4, 1, 7, 1, &TICMSUFDest::pFCPUFDest,
     "Alíquota do ICMS realtivo ao Fundo de Combate à Pobreza", Desde::Sempre, Formato::Aliquota},
    {"NA07", "pICMSUFDest", T::tcDe4, 1, 7, 1, &TICMSUFDest::pICMSUFDest, "Alíquota interna da UF do destinatário",
     Desde::Sempre, Formato::Aliquota},
    {"NA09", "pICMSInter", T::tcDe2, 1, 5, 1, &TICMSUFDest::pICMSInter, "Alíquota interestadual das UF envolvidas"},
    {"NA11", "pICMSInterPart", T::tcDe4, 1, 7, 1, &TICMSUFDest::pICMSInterPart,
     "Percentual provisório de partilha entre os Estados", Desde::Sempre, Formato::Aliquota},
    {"NA13", "vFCPUFDest", T::tcDe2, 1, 15, 1, &TICMSUFDest::vFCPUFDest,
     "Valor do ICMS realtivo ao Fundo de Combate à Pobreza"},
    {"NA15", "vICMSUFDest", T::tcDe2, 1, 15, 1, &TICMSUFDest::vICMSUFDest,
     "Valor do ICMS de partilha para a UF do destinatário"},
    {"NA17", "vICMSUFRemet", T::tcDe2, 1, 15, 1, &TICMSUFDest::vICMSUFRemet,
     "Valor do ICMS de partilha para a UF do remetente"},
};

// The tag "vBC" goes to a member spelled vBc. Only the tag is compared with the XML, unit by unit
// and with capitals counting, so the two spellings must not be evened out in the tag.
inline constexpr Campo<TII> kII[] = {
    {"P02", "vBC", T::tcDe2, 1, 15, 1, &TII::vBc, "Valor da BC do ICMS"},
    {"P03", "vDespAdu", T::tcDe2, 1, 15, 1, &TII::vDespAdu, "Valor das despesas aduaneiras"},
    {"P04", "vII", T::tcDe2, 1, 15, 1, &TII::vII, "Valor do Imposto de Importação"},
    {"P04", "vIOF", T::tcDe2, 1, 15, 1, &TII::vIOF, "Valor do Imposto sobre operações Financeiras"},
};

// The quantity and the rate have four places and the tax two. The 16 characters of qBCProd leave
// 11 digits before the point (16 - 1 - 4) and the 15 of vAliqProd leave 10. Nothing here
// multiplies them: vCIDE comes from its own member.
inline constexpr Campo<TCIDE> kCIDE[] = {
    {"L106", "qBCProd", T::tcDe4, 1, 16, 1, &TCIDE::qBCProd, "BC da CIDE"},
    {"L107", "vAliqProd", T::tcDe4, 1, 15, 1, &TCIDE::vAliqProd, "Valor da alíquota (em reais)"},
    {"L108", "vCIDE", T::tcDe2, 1, 15, 1, &TCIDE::vCIDE, "Valor da CIDE"},
};

// Describes one batch; a product with several repeats the whole table for each. The dates take
// exactly 10 characters, as "2026-03-01" does. The first four rows match the batch fields that
// kMed writes before layout 4.00, so a change to their sizes probably concerns both tables.
inline constexpr Campo<TRastroCollectionItem> kRastro[] = {
    {"I81", "nLote", T::tcStr, 1, 20, 1, &TRastroCollectionItem::nLote, "Número do Lote do medicamento"},
    {"I82", "qLote", T::tcDe3, 0, 11, 1, &TRastroCollectionItem::qLote,
     "Quantidade de produto no Lote do medicamento"},
    {"I83", "dFab", T::tcDat, 10, 10, 1, &TRastroCollectionItem::dFab, "Data de fabricação"},
    {"I84", "dVal", T::tcDat, 10, 10, 1, &TRastroCollectionItem::dVal, "Data de validade"},
    {"I85", "cAgreg", T::tcStr, 1, 20, 0, &TRastroCollectionItem::cAgreg, "Código de Agregação"},
};

// One presumed credit of an item: its code, rate and value, all required once the group is there.
// The rate follows the layout's shape for rates, while the value keeps two places.
inline constexpr Campo<TCredPresumidoCollectionItem> kGCred[] = {
    {"I05h", "cCredPresumido", T::tcStr, 8, 10, 1, &TCredPresumidoCollectionItem::cCredPresumido,
     "Código de Benefício Fiscal de Crédito Presumido na UF aplicado ao item"},
    {"I05i", "pCredPresumido", T::tcDe4, 1, 7, 1, &TCredPresumidoCollectionItem::pCredPresumido,
     "Percentual do Crédito Presumido", Desde::Sempre, Formato::Aliquota},
    {"I05j", "vCredPresumido", T::tcDe2, 1, 15, 1, &TCredPresumidoCollectionItem::vCredPresumido,
     "Valor do Crédito Presumido"},
};

// The first three rows follow the pattern of the state and municipal IBS totals. The last two are
// both required here, the presumed credit and the one under a suspensive condition, unlike the
// item's kCredPres, where one takes the place of the other.
inline constexpr Campo<TgCBSTot> kCBSTot[] = {
    {"W53", "vDif", T::tcDe2, 1, 15, 1, &TgCBSTot::vDif, "Valor do Diferimento"},
    {"W54", "vDevTrib", T::tcDe2, 1, 15, 1, &TgCBSTot::vDevTrib, "Valor do tributo devolvido"},
    {"W56", "vCBS", T::tcDe2, 1, 15, 1, &TgCBSTot::vCBS, "Valor da CBS"},
    {"W56a", "vCredPres", T::tcDe2, 1, 15, 1, &TgCBSTot::vCredPres, "Valor total do crédito presumido"},
    {"W56b", "vCredPresCondSus", T::tcDe2, 1, 15, 1, &TgCBSTot::vCredPresCondSus,
     "Valor do Crédito Presumido em condição suspensiva."},
};

// Three pairs of IBS and CBS whose names begin alike: vIBSMono has 8 characters, vIBSMonoReten 13
// and vIBSMonoRet 11. A look-up has to compare whole names; by prefix, the first would also match
// the other two. ArvoreXml::mesmoNome compares the lengths before the characters.
inline constexpr Campo<TgMono> kMonoTot[] = {
    {"W58", "vIBSMono", T::tcDe2, 1, 15, 1, &TgMono::vIBSMono, "Valor do IBS monofásico"},
    {"W59", "vCBSMono", T::tcDe2, 1, 15, 1, &TgMono::vCBSMono, "Valor da CBS monofásica"},
    {"W58", "vIBSMonoReten", T::tcDe2, 1, 15, 1, &TgMono::vIBSMonoReten, "Valor do IBS monofásico sujeito a retenção"},
    {"W59", "vCBSMonoReten", T::tcDe2, 1, 15, 1, &TgMono::vCBSMonoReten,
     "Valor total da CBS monofásica sujeita a retenção"},
    {"W58", "vIBSMonoRet", T::tcDe2, 1, 15, 1, &TgMono::vIBSMonoRet, "Valor do IBS monofásico retido anteriormente"},
    {"W59", "vCBSMonoRet", T::tcDe2, 1, 15, 1, &TgMono::vCBSMonoRet, "Valor da CBS monofásica retida anteriormente"},
};

// pDif carries no Aliquota mark, so it keeps four places and 7 characters whatever the layout
// version, as do the other rates of the IBS and CBS groups.
inline constexpr Campo<TgDif> kDif[] = {
    {"UB22", "pDif", T::tcDe4, 1, 7, 1, &TgDif::pDif, "Percentual do diferimento"},
    {"UB23", "vDif", T::tcDe2, 1, 15, 1, &TgDif::vDif, "Valor do Diferimento"},
};

// Used wherever a reduction group stands, so the description of pAliqEfet, which speaks of the
// state's IBS, is just a label and does not bind the table to that tax.
inline constexpr Campo<TgRed> kRed[] = {
    {"UB27", "pRedAliq", T::tcDe4, 1, 7, 1, &TgRed::pRedAliq, "Percentual da redução de alíquota"},
    {"UB28", "pAliqEfet", T::tcDe4, 1, 7, 1, &TgRed::pAliqEfet,
     "Aliquota Efetiva do IBS de competência das UF que será aplicada a Base de Cálculo"},
};

// 7, not 15, as published: a longer value is still written in full and only adds an alert.
inline constexpr Campo<TgEstornoCred> kEstornoCred[] = {
    {"#1", "vIBSEstCred", T::tcDe2, 1, 7, 1, &TgEstornoCred::vIBSEstCred, "Valor do IBS a ser estornado"},
    {"#1", "vCBSEstCred", T::tcDe2, 1, 15, 1, &TgEstornoCred::vCBSEstCred, "Valor do CBS a ser estornado"},
};

// vIBS and vCBS are also the names of the amounts in kAjusteCompet. The records and ids differ, so
// each group keeps its own table even where the elements look the same.
inline constexpr Campo<TgTransfCred> kTransfCred[] = {
    {"UB85", "vIBS", T::tcDe2, 1, 15, 1, &TgTransfCred::vIBS, "Valor da IBS"},
    {"UB86", "vCBS", T::tcDe2, 1, 15, 1, &TgTransfCred::vCBS, "Valor da CBS"},
};

// The CNPJ here is an ordinary text member held to exactly 14 characters, not a Documento row like
// the one in kRespTecCNPJ. The treatment that Documento describes, zero-filling and the choice of
// a CPF, does not belong to this row.
inline constexpr Campo<TinfIntermed> kInfIntermed[] = {
    {"YB02", "CNPJ", T::tcStr, 14, 14, 1, &TinfIntermed::CNPJ, "CNPJ do Intermediador da Transação"},
    {"YB03", "idCadIntTran", T::tcStr, 2, 60, 1, &TinfIntermed::idCadIntTran,
     "Nome do usuário ou identificação do perfil do vendedor no site do intermediador"},
};

// The three references are independent of one another and all optional: any one may stand alone,
// and the order stays the same whichever are given.
inline constexpr Campo<TCompra> kCompra[] = {
    {"ZB02", "xNEmp", T::tcStr, 1, 22, 0, &TCompra::xNEmp, "Nota de Empenho"},
    {"ZB03", "xPed", T::tcStr, 1, 60, 0, &TCompra::xPed, "Pedido"},
    {"ZB04", "xCont", T::tcStr, 1, 60, 0, &TCompra::xCont, "Contrato"},
};

// Rate and value alternate for the state, the municipality and the CBS. The rows share one id, so
// a message that names just the id can't tell them apart: the tag is what does.
inline constexpr Campo<TgTribCompraGov> kTribCompraGov[] = {
    {"#1", "pAliqIBSUF", T::tcDe4, 1, 7, 1, &TgTribCompraGov::pAliqIBSUF, "Aliquota do IBS UF"},
    {"#1", "vTribIBSUF", T::tcDe2, 1, 15, 1, &TgTribCompraGov::vTribIBSUF, "Valor da Tributação do IBS UF"},
    {"#1", "pAliqIBSMun", T::tcDe4, 1, 7, 1, &TgTribCompraGov::pAliqIBSMun, "Aliquota do IBS Municipal"},
    {"#1", "vTribIBSMun", T::tcDe2, 1, 15, 1, &TgTribCompraGov::vTribIBSMun, "Valor da Tributação do IBS Municipal"},
    {"#1", "pAliqCBS", T::tcDe4, 1, 7, 1, &TgTribCompraGov::pAliqCBS, "Aliquota do CBS"},
    {"#1", "vTribCBS", T::tcDe2, 1, 15, 1, &TgTribCompraGov::vTribCBS, "Valor da Tributação do CBS"},
};

// The sugar-cane group's own fields, in three runs around its daily supplies and its deductions.
inline constexpr Campo<Tcana> kCanaCabecalho[] = {
    {"ZC02", "safra", T::tcStr, 4, 9, 0, &Tcana::safra, "Identificação da safra"},
    {"ZC03", "ref", T::tcStr, 4, 9, 0, &Tcana::ref, "Mês e ano de referência"},
};
// Follows the daily supplies of kForDia. Ten decimal places and a point take 11 of the 21
// characters, which leaves 10 digits before the point. The group is cut into runs because a table
// is a flat list and has no way to mark where a repeated child group comes in.
inline constexpr Campo<Tcana> kCanaTotais[] = {
    {"ZC07", "qTotMes", T::tcDe10, 1, 21, 1, &Tcana::qTotMes, "Quantidade Total do Mês"},
    {"ZC08", "qTotAnt", T::tcDe10, 1, 21, 1, &Tcana::qTotAnt, "Quantidade Total Anterior"},
    {"ZC09", "qTotGer", T::tcDe10, 1, 21, 1, &Tcana::qTotGer, "Quantidade Total Geral"},
};
// Comes after the last deduction of kDeduc. The net value in vLiqFor is taken from the record as
// it stands; these rows do not work it out from vFor and vTotDed.
inline constexpr Campo<Tcana> kCanaValores[] = {
    {"ZC13", "vFor", T::tcDe2, 1, 15, 1, &Tcana::vFor, "Valor dos Fornecimentos"},
    {"ZC14", "vTotDed", T::tcDe2, 1, 15, 1, &Tcana::vTotDed, "Valor Total da Dedução"},
    {"ZC15", "vLiqFor", T::tcDe2, 1, 15, 1, &Tcana::vLiqFor, "Valor Líquido dos Fornecimentos"},
};
// Holds one deduction and is applied once per item of the list, between kCanaTotais and
// kCanaValores.
inline constexpr Campo<TDeducCollectionItem> kDeduc[] = {
    {"ZC11", "xDed", T::tcStr, 1, 60, 1, &TDeducCollectionItem::xDed, "Descrição da Dedução"},
    {"ZC12", "vDed", T::tcDe2, 1, 15, 1, &TDeducCollectionItem::vDed, "Valor da Dedução"},
};

// The card fields of a payment. They live in the same TpagCollectionItem that kDetPag and
// kDetPagProcessador fill, so reading one of the three tables must add to the record and not start
// from a fresh one, or the fields of the others are lost.
inline constexpr Campo<TpagCollectionItem> kCartao[] = {
    {"YA04a", "tpIntegra", T::tcStr, 1, 1, 1,
     Codigo<TpagCollectionItem>{[](const TpagCollectionItem& p) { return TpIntegraToStr(p.tpIntegra); },
                                [](TpagCollectionItem& p, const QString& t) {
                                    // The converter needs a flag to report into, and it is not
                                    // looked at afterwards: an unknown code raises no error here,
                                    // and the record takes whatever value the converter gives for
                                    // it. The code fields of the other tables that declare `ok`
                                    // this way work alike; the day in kForDia is the one that
                                    // tests it.
                                    bool ok = false;
                                    p.tpIntegra = CodigoToTpIntegra(ok, t);
                                }},
     "Tipo de Integração para pagamento"},
    {"YA05", "CNPJ", T::tcStr, 14, 14, 0, &TpagCollectionItem::CNPJ, "CNPJ(MF)"},
    {"YA06", "tBand", T::tcStr, 2, 2, 0,
     Codigo<TpagCollectionItem>{[](const TpagCollectionItem& p) { return BandeiraCartaoToStr(p.tBand); },
                                [](TpagCollectionItem& p, const QString& t) {
                                    // The brand is optional, but this still runs when the element
                                    // is missing, with an empty text. The value the record then
                                    // holds is the converter's answer to that, not the one it had
                                    // before.
                                    bool ok = false;
                                    p.tBand = StrToBandeiraCartao(ok, t);
                                }},
     "Bandeira da Operadora de Cartão"},
    {"YA07", "cAut", T::tcStr, 1, 128, 0, &TpagCollectionItem::cAut, "Número da Autorização"},
    {"YA07a", "CNPJReceb", T::tcStr, 14, 14, 0, &TpagCollectionItem::CNPJReceb, "CNPJ do beneficiário do pagamento"},
    {"YA07b", "idTermPag", T::tcStr, 0, 40, 0, &TpagCollectionItem::idTermPag, "Identificador do terminal de pagamento"},
};

// One firearm, with all of its fields required. The kind is a code of a single character; the two
// serial numbers are free text of up to 15, so leading zeros and letters survive.
inline constexpr Campo<TArmaCollectionItem> kArma[] = {
    {"L02", "tpArma", T::tcStr, 1, 1, 1,
     Codigo<TArmaCollectionItem>{[](const TArmaCollectionItem& a) { return TipoArmaToStr(a.tpArma); },
                                 [](TArmaCollectionItem& a, const QString& t) {
                                     bool ok = false;
                                     a.tpArma = StrToTipoArma(ok, t);
                                 }},
     "Indicador do tipo de arma de fogo"},
    {"L03", "nSerie", T::tcStr, 1, 15, 1, &TArmaCollectionItem::nSerie, "Número de série"},
    {"L04", "nCano", T::tcStr, 1, 15, 1, &TArmaCollectionItem::nCano, "Numero de série do cano"},
    {"L05", "descr", T::tcStr, 1, 256, 1, &TArmaCollectionItem::descr, "Descrição completa"},
};

// One set of volumes. The count is the only required row and the only whole number; the weights
// have three places. nVol is text and not a count, as it holds the marking of the packages.
inline constexpr Campo<TVolCollectionItem> kVol[] = {
    {"X27", "qVol", T::tcInt, 1, 15, 1, &TVolCollectionItem::qVol, "Quantidade de volumes transportados"},
    {"X28", "esp", T::tcStr, 1, 60, 0, &TVolCollectionItem::esp, "Espécie dos volumes transportados"},
    {"X29", "marca", T::tcStr, 1, 60, 0, &TVolCollectionItem::marca, "Marca dos volumes transportados"},
    {"X30", "nVol", T::tcStr, 1, 60, 0, &TVolCollectionItem::nVol, "Numeração dos volumes transportados"},
    {"X31", "pesoL", T::tcDe3, 1, 15, 0, &TVolCollectionItem::pesoL, "Peso Líquido (em kg)"},
    {"X32", "pesoB", T::tcDe3, 1, 15, 0, &TVolCollectionItem::pesoB, "Peso Bruto (em kg)"},
};

// A payment's fields before its processor's CNPJ and state, which go together.
inline constexpr Campo<TpagCollectionItem> kDetPag[] = {
    {"YA01b", "indPag", T::tcStr, 1, 1, 0,
     Codigo<TpagCollectionItem>{[](const TpagCollectionItem& p) { return IndicadorPagamentoToStr(p.indPag); },
                                [](TpagCollectionItem& p, const QString& t) { p.indPag = StrToIndicadorPagamento(t); }},
     "Indicador da forma de pagamento", Desde::V400},
    {"YA02", "tPag", T::tcStr, 2, 2, 1,
     Codigo<TpagCollectionItem>{[](const TpagCollectionItem& p) { return FormaPagamentoToStr(p.tPag); },
                                [](TpagCollectionItem& p, const QString& t) {
                                    bool ok = false;
                                    p.tPag = StrToFormaPagamento(ok, t);
                                }},
     "Forma de Pagamento"},
    {"YA02a", "xPag", T::tcStr, 2, 60, 0, &TpagCollectionItem::xPag, "Descrição da forma de Pagamento"},
    {"YA03", "vPag", T::tcDe2, 1, 15, 1, &TpagCollectionItem::vPag, "Valor do Pagamento"},
    {"YA03a", "dPag", T::tcDat, 10, 10, 0, &TpagCollectionItem::dPag, "Data de pagamento do Documento de Arrecadação"},
};
// Both rows are required, and that is why they are apart from kDetPag: in that table they would be
// demanded of every payment. This one is for a payment that has the pair, and then neither the
// CNPJ nor the state may be missing.
inline constexpr Campo<TpagCollectionItem> kDetPagProcessador[] = {
    {"YA03c", "CNPJPag", T::tcStr, 14, 14, 1, &TpagCollectionItem::CNPJPag, "CNPJ Transacional do Pagamento"},
    {"YA03d", "UFPag", T::tcStr, 2, 2, 1, &TpagCollectionItem::UFPag,
     "UF do CNPJ do estabelecimento onde o pagamento foi processado/transacionado/recebido"},
};

// The technical contact after its CNPJ, which is checked.
inline constexpr Campo<TinfRespTec> kRespTecContato[] = {
    {"#083", "xContato", T::tcStr, 2, 60, 1, &TinfRespTec::xContato, "Nome da pessoa a ser contatada"},
    {"#084", "email", T::tcStr, 6, 60, 1, &TinfRespTec::email, "Endereço de E-mail"},
    {"#085", "fone", T::tcStr, 7, 12, 1, &TinfRespTec::fone, "Telefone"},
};

// The service totals every layout has; the later ones depend on the version.
inline constexpr Campo<TISSQNtot> kISSQNtot[] = {
    {"W18", "vServ", T::tcDe2, 1, 15, 0, &TISSQNtot::vServ,
     "Valor total dos Serviços sob não incidência ou não Tributados pelo ICMS  / Valor do Serviço"},
    {"W19", "vBC", T::tcDe2, 1, 15, 0, &TISSQNtot::vBC, "Valor da BC do ICMS"},
    {"W20", "vISS", T::tcDe2, 1, 15, 0, &TISSQNtot::vISS, "Valor do Imposto sobre Serviço"},
    {"W21", "vPIS", T::tcDe2, 1, 15, 0, &TISSQNtot::vPIS, "Valor do PIS"},
    {"W22", "vCOFINS", T::tcDe2, 1, 15, 0, &TISSQNtot::vCOFINS, "Valor do COFINS"},
};

// Two of the vehicle's fields had other names before layout 2.00, and the last three came with it.
inline constexpr Campo<TveicProd> kVeicProd[] = {
    {"J02", "tpOp", T::tcStr, 1, 1, 1,
     Codigo<TveicProd>{[](const TveicProd& v) { return TipoOperacaoToStr(v.tpOP); },
                       [](TveicProd& v, const QString& t) {
                           bool ok = false;
                           v.tpOP = StrToTipoOperacao(ok, t);
                       }},
     "Tipo da operação"},
    {"J03", "chassi", T::tcStr, 17, 17, 1, &TveicProd::chassi, "Número do chassi"},
    {"J04", "cCor", T::tcStr, 1, 4, 1, &TveicProd::cCor, "Cor do Veículo"},
    {"J05", "xCor", T::tcStr, 1, 40, 1, &TveicProd::xCor, "Descrição da Cor"},
    {"J06", "pot", T::tcStr, 1, 4, 1, &TveicProd::pot, "Potência Motor"},
    Campo<TveicProd>{"J07", "cilin", T::tcStr, 4, 4, 1, &TveicProd::Cilin, "Cilindradas"}.chamadoAntes(Desde::V200,
                                                                                                      "CM3"),
    {"J08", "pesoL", T::tcStr, 0, 9, 1, &TveicProd::pesoL, "Peso Líquido (em kg)"},
    {"J09", "pesoB", T::tcStr, 0, 9, 1, &TveicProd::pesoB, "Peso Bruto (em kg)"},
    {"J10", "nSerie", T::tcStr, 0, 9, 1, &TveicProd::nSerie, "Número de série"},
    {"J11", "tpComb", T::tcStr, 1, 2, 1, &TveicProd::tpComb, "Tipo de combustível"},
    {"J12", "nMotor", T::tcStr, 0, 21, 1, &TveicProd::nMotor, "Número de Motor"},
    Campo<TveicProd>{"J13", "CMT", T::tcStr, 9, 9, 1, &TveicProd::CMT, "Capacidade Máxima de Tração"}.chamadoAntes(
        Desde::V200, "CMKG"),
    {"J14", "dist", T::tcStr, 0, 4, 1, &TveicProd::dist, "Distância entre os eixos"},
    {"J16", "anoMod", T::tcInt, 0, 4, 1, &TveicProd::anoMod, "Ano do Modelo de Fabricação"},
    {"J17", "anoFab", T::tcInt, 0, 4, 1, &TveicProd::anoFab, "Ano de Fabricação"},
    {"J18", "tpPint", T::tcStr, 0, 1, 1, &TveicProd::tpPint, "Tipo de Pintura"},
    {"J19", "tpVeic", T::tcInt, 0, 2, 1, &TveicProd::tpVeic, "Tipo de Veículo"},
    {"J20", "espVeic", T::tcInt, 0, 1, 1, &TveicProd::espVeic, "Espécie de veículo"},
    {"J21", "VIN", T::tcStr, 0, 1, 1, &TveicProd::VIN, "Condição do VIN"},
    {"J22", "condVeic", T::tcStr, 0, 1, 1,
     Codigo<TveicProd>{[](const TveicProd& v) { return CondicaoVeiculoToStr(v.condVeic); },
                       [](TveicProd& v, const QString& t) {
                           bool ok = false;
                           v.condVeic = StrToCondicaoVeiculo(ok, t);
                       }},
     "Condições do Veículo"},
    {"J23", "cMod", T::tcStr, 0, 6, 1, &TveicProd::cMod, "Modelo do Veículo"},
    {"J24", "cCorDENATRAN", T::tcStr, 0, 2, 1, &TveicProd::cCorDENATRAN, "Código da Cor DENATRAN", Desde::V200},
    {"J25", "lota", T::tcInt, 1, 3, 1, &TveicProd::lota, "Indicador de lotação", Desde::V200},
    {"J26", "tpRest", T::tcInt, 1, 1, 1, &TveicProd::tpRest, "Restrição", Desde::V200},
};

// A medicine: from layout 4.00 its ANVISA code, before it its batch (now in rastro).
inline constexpr Campo<TMedCollectionItem> kMed[] = {
    {"K01a", "cProdANVISA", T::tcStr, 6, 13, 1, &TMedCollectionItem::cProdANVISA, "Código de Produto da ANVISA",
     Desde::V400},
    {"K01b", "xMotivoIsencao", T::tcStr, 1, 255, 0, &TMedCollectionItem::xMotivoIsencao, "", Desde::V400},
    Campo<TMedCollectionItem>{"K02", "nLote", T::tcStr, 1, 20, 1, &TMedCollectionItem::nLote,
                              "Número do Lote do medicamento"}
        .somenteAntes(Desde::V400),
    Campo<TMedCollectionItem>{"K03", "qLote", T::tcDe3, 0, 11, 1, &TMedCollectionItem::qLote,
                              "Quantidade de produto no Lote do medicamento"}
        .somenteAntes(Desde::V400),
    Campo<TMedCollectionItem>{"K04", "dFab", T::tcDat, 10, 10, 1, &TMedCollectionItem::dFab, "Data de fabricação"}
        .somenteAntes(Desde::V400),
    Campo<TMedCollectionItem>{"K05", "dVal", T::tcDat, 10, 10, 1, &TMedCollectionItem::dVal, "Data de validade"}
        .somenteAntes(Desde::V400),
    {"K06", "vPMC", T::tcDe2, 0, 15, 1, &TMedCollectionItem::vPMC, "Preço Máximo ao Consumidor"},
};

// Passes any text on to ValidarSiglaUF, an empty one too, so it fits rows where the state is
// required or has been found present by another rule. The two variants, ufInformadaInvalida and
// ufPreenchidaInvalida, are for optional states. All of them are lambdas without captures, which
// is what lets them convert to the function pointer that verificado takes.
inline constexpr auto ufInvalida = [](const QString& v) { return !ValidarSiglaUF(v); };
// For an optional state: an empty text raises no alert. A text of blanks is not empty and does go
// to the check, which is where this differs from ufPreenchidaInvalida.
inline constexpr auto ufInformadaInvalida = [](const QString& v) { return !v.isEmpty() && !ValidarSiglaUF(v); };
// Trimming serves only to tell whether a number was given: blanks raise no alert. ValidarNDraw is
// handed the text as it is, not the trimmed one.
inline constexpr auto drawbackInvalido = [](const QString& v) { return !v.trimmed().isEmpty() && !ValidarNDraw(v); };

// The import declaration up to its buyer (a CNPJ or CPF, written apart), and after it.
inline constexpr Campo<TDICollectionItem> kDI[] = {
    {"I19", "nDI", T::tcStr, 1, 15, 1, &TDICollectionItem::nDi, "Numero do Documento de Importação DI/DSI/DA"},
    {"I20", "dDI", T::tcDat, 10, 10, 1, &TDICollectionItem::dDi, "Data de registro da DI/DSI/DA"},
    {"I21", "xLocDesemb", T::tcStr, 1, 60, 1, &TDICollectionItem::xLocDesemb, "Local de Desembaraço"},
    Campo<TDICollectionItem>{"I22", "UFDesemb", T::tcStr, 2, 2, 1, &TDICollectionItem::UFDesemb,
                             "Sigla da UF onde ocorreu o Desembaraço Aduaneiro"}
        .verificado(ufInvalida),
    {"I23", "dDesemb", T::tcDat, 10, 10, 1, &TDICollectionItem::dDesemb, "Data do Desembaraço Aduaneiro"},
    {"I23a", "tpViaTransp", T::tcStr, 2, 2, 1,
     Codigo<TDICollectionItem>{[](const TDICollectionItem& d) { return TipoViaTranspToStr(d.tpViaTransp); },
                               [](TDICollectionItem& d, const QString& t) {
                                   bool ok = false;
                                   // The text goes through a number and back before it is looked
                                   // up, which drops leading zeros: "01" becomes 1 and then "1".
                                   // So "1" and "01" choose the same means of transport, although
                                   // the element is declared two characters wide.
                                   d.tpViaTransp = StrToTipoViaTransp(
                                       ok, QString::number(ObterConteudoTexto(t, T::tcInt)->toInt()));
                               }},
     "Via de Transporte Internacional", Desde::V300},
    // required for sea transport only
    Campo<TDICollectionItem>{"I23b", "vAFRMM", T::tcDe2, 0, 15, 0, &TDICollectionItem::vAFRMM, "Valor da AFRMM",
                             Desde::V300}
        .exigidoSe([](const TDICollectionItem& d) -> std::int16_t {
            // Answers 1 or 0 and not -1, so the field isn't dropped for other means of transport:
            // it just becomes optional. The decision rests on tpViaTransp in the same record,
            // which must be set before the row is written.
            return d.tpViaTransp == TpcnTipoViaTransp::tvMaritima ? 1 : 0;
        }),
    {"I23c", "tpIntermedio", T::tcStr, 1, 1, 1,
     Codigo<TDICollectionItem>{[](const TDICollectionItem& d) { return TipoIntermedioToStr(d.tpIntermedio); },
                               [](TDICollectionItem& d, const QString& t) {
                                   bool ok = false;
                                   // The same passage through a number as for tpViaTransp, so a
                                   // code padded with zeros is taken too.
                                   d.tpIntermedio = StrToTipoIntermedio(
                                       ok, QString::number(ObterConteudoTexto(t, T::tcInt)->toInt()));
                               }},
     "Forma de Importação", Desde::V300},
};
// The buyer's CNPJ or CPF comes between kDI and this table, so the two can't be joined without
// losing its place. The state is optional, hence the rule that lets an empty one through; the
// exporter's code belongs to all layouts and has no starting version.
inline constexpr Campo<TDICollectionItem> kDIAposAdquirente[] = {
    Campo<TDICollectionItem>{"I23e", "UFTerceiro", T::tcStr, 2, 2, 0, &TDICollectionItem::UFTerceiro, "Sigla da UF",
                             Desde::V300}
        .verificado(ufInformadaInvalida),
    {"I24", "cExportador", T::tcStr, 1, 60, 1, &TDICollectionItem::cExportador, "Código do exportador"},
};

// One addition of the import declaration. The tag nSeqAdic goes to the member nSeqAdi. The
// drawback number is optional, and its rule skips a blank one; a number that fails is still
// written, with an alert.
inline constexpr Campo<TAdiCollectionItem> kAdi[] = {
    {"I26", "nAdicao", T::tcInt, 1, 3, 0, &TAdiCollectionItem::nAdicao, "Numero da Adição"},
    {"I27", "nSeqAdic", T::tcInt, 1, 3, 1, &TAdiCollectionItem::nSeqAdi, "Numero seqüencial do item dentro da adição"},
    {"I28", "cFabricante", T::tcStr, 1, 60, 1, &TAdiCollectionItem::cFabricante, "Fabricante"},
    {"I29", "vDescDI", T::tcDe2, 0, 15, 0, &TAdiCollectionItem::vDescDI, "Valor do desconto do item da DI – adição"},
    Campo<TAdiCollectionItem>{"I29a", "nDraw", T::tcStr, 9, 20, 0, &TAdiCollectionItem::nDraw, "Número do Drawback"}
        .verificado(drawbackInvalido),
};

// The invoice's fields are required from layout 4.00 on only when the writer's option asks for it.
inline constexpr Campo<TFat> kFat[] = {
    Campo<TFat>{"Y03", "nFat", T::tcStr, 1, 60, 1, &TFat::nFat, "Número da fatura"}.exigidoDesdeVersao(Desde::V400),
    Campo<TFat>{"Y04", "vOrig", T::tcDe2, 1, 15, 1, &TFat::vOrig, "Valor Original da Fatura"}.exigidoDesdeVersao(
        Desde::V400),
    Campo<TFat>{"Y05", "vDesc", T::tcDe2, 1, 15, 1, &TFat::vDesc, "Valor do desconto"}.exigidoDesdeVersao(Desde::V400),
    Campo<TFat>{"Y06", "vLiq", T::tcDe2, 1, 15, 1, &TFat::vLiq, "Valor Líquido da Fatura"}.exigidoDesdeVersao(
        Desde::V400),
};

// One instalment. vDup has no starting version for its requirement, so it is required in older
// layouts as well, where the number and the due date are optional.
inline constexpr Campo<TDupCollectionItem> kDup[] = {
    Campo<TDupCollectionItem>{"Y08", "nDup", T::tcStr, 1, 60, 1, &TDupCollectionItem::nDup, "Número da duplicata"}
        .exigidoDesdeVersao(Desde::V400),
    Campo<TDupCollectionItem>{"Y09", "dVenc", T::tcDat, 10, 10, 1, &TDupCollectionItem::dVenc, "Data de vencimento"}
        .exigidoDesdeVersao(Desde::V400),
    {"Y10", "vDup", T::tcDe2, 1, 15, 1, &TDupCollectionItem::vDup, "Valor da duplicata"},
};

// The fuel's groups. Its state of consumption is named "UFcons" in the alert, as it always was.
inline constexpr Campo<TComb> kCombUFCons[] = {
    Campo<TComb>{"L120", "UFCons", T::tcStr, 2, 2, 1, &TComb::UFcons, "Sigla da UF de consumo"}.verificado(ufInvalida,
                                                                                                        "UFcons"),
};
// A table of one row because other groups come before it: by its id, LA17 follows LA12 to LA16 of
// kEncerrante, though that table is declared further down. The order counts within a table; the
// order of the tables in this header is not the order of the document.
inline constexpr Campo<TComb> kCombBio[] = {
    {"LA17", "pBio", T::tcDe4, 1, 7, 0, &TComb::pBio, "Percentual do índice de mistura do Biodiesel"},
};
// Nozzle and tank are required and the pump is optional. The two meter readings have three places
// and are separate values; no row checks that the final one is not below the initial one.
inline constexpr Campo<Tencerrante> kEncerrante[] = {
    {"LA12", "nBico", T::tcInt, 1, 3, 1, &Tencerrante::nBico, "Número de identificação do bico"},
    {"LA13", "nBomba", T::tcInt, 1, 3, 0, &Tencerrante::nBomba, "Número de identificação da bomba"},
    {"LA14", "nTanque", T::tcInt, 1, 3, 1, &Tencerrante::nTanque, "Número de identificação do tanque"},
    {"LA15", "vEncIni", T::tcDe3, 1, 15, 1, &Tencerrante::vEncIni, "Valor do Encerrante no início do abastecimento"},
    {"LA16", "vEncFin", T::tcDe3, 1, 15, 1, &Tencerrante::vEncFin, "Valor do Encerrante no final do abastecimento"},
};
// One origin of the fuel, repeated for each. The state is its two-digit numeric code and not its
// letters, so ValidarSiglaUF has no part here.
inline constexpr Campo<TorigCombCollectionItem> kOrigComb[] = {
    {"LA19", "indImport", T::tcStr, 1, 1, 1,
     Codigo<TorigCombCollectionItem>{[](const TorigCombCollectionItem& o) { return IndImportToStr(o.indImport); },
                                     [](TorigCombCollectionItem& o, const QString& t) {
                                         bool ok = false;
                                         o.indImport = StrToIndImport(ok, t);
                                     }},
     ""},
    {"LA20", "cUFOrig", T::tcInt, 2, 2, 1, &TorigCombCollectionItem::cUFOrig, ""},
    {"LA21", "pOrig", T::tcDe4, 1, 7, 1, &TorigCombCollectionItem::pOrig, ""},
};
// First of three fuel tax groups, each with its own record and element: this one, the interstate
// one in kICMSInter and the one for the state of consumption in kICMSCons. The names differ by
// their endings (vBCICMSST, vBCICMSSTDest, vBCICMSSTCons), so they must be compared whole.
inline constexpr Campo<TICMSComb> kICMSComb[] = {
    {"L110", "vBCICMS", T::tcDe2, 1, 15, 1, &TICMSComb::vBCICMS, "BC do ICMS"},
    {"L111", "vICMS", T::tcDe2, 1, 15, 1, &TICMSComb::vICMS, "Valor do ICMS"},
    {"L112", "vBCICMSST", T::tcDe2, 1, 15, 1, &TICMSComb::vBCICMSST, "BC do ICMS ST retido"},
    {"L113", "vICMSST", T::tcDe2, 1, 15, 1, &TICMSComb::vICMSST, "Valor do ICMS Substituição Tributaria"},
};
// Both values are required within the group, so it should be written only for a fuel that has it.
inline constexpr Campo<TICMSInter> kICMSInter[] = {
    {"L115", "vBCICMSSTDest", T::tcDe2, 1, 15, 1, &TICMSInter::vBCICMSSTDest, "BC do ICMS ST da UF de destino"},
    {"L116", "vICMSSTDest", T::tcDe2, 1, 15, 1, &TICMSInter::vICMSSTDest,
     "Valor do ICMS Substituição Tributaria da UF de Destino"},
};
// UFCons appears here with the same tag and id as in kCombUFCons, but in another element and from
// another record: TICMSCons::UFcons and not TComb::UFcons. Setting one does not set the other.
// Both rows give "UFcons" as the name for the alert.
inline constexpr Campo<TICMSCons> kICMSCons[] = {
    {"L118", "vBCICMSSTCons", T::tcDe2, 1, 15, 1, &TICMSCons::vBCICMSSTCons, "Valor do ICMS ST da UF de consumo"},
    {"L119", "vICMSSTCons", T::tcDe2, 1, 15, 1, &TICMSCons::vICMSSTCons,
     "Valor do ICMS Substituição Tributaria da UF de Consumo"},
    Campo<TICMSCons>{"L120", "UFCons", T::tcStr, 2, 2, 1, &TICMSCons::UFcons, "Sigla da UF de consumo"}.verificado(
        ufInvalida, "UFcons"),
};

// A rule is handed text even when the field is an int, so the code is turned back into a number.
// QString::toInt gives 0 for an empty or non-numeric text, and then it is 0 that gets judged.
// Being based on text, it serves both the int field of kISSQN and the code field of kRetTransp.
inline constexpr auto municipioInvalido = [](const QString& v) { return !ValidarCodigoMunicipio(v.toInt()); };

// The service tax up to its service-list item, whose size and check depend on the layout, and after it.
inline constexpr Campo<TISSQN> kISSQN[] = {
    {"U02", "vBC", T::tcDe2, 1, 15, 1, &TISSQN::vBC, "Valor da Base de Cálculo do ISSQN"},
    {"U03", "vAliq", T::tcDe4, 1, 7, 1, &TISSQN::vAliq, "Alíquota", Desde::Sempre, Formato::Aliquota},
    {"U04", "vISSQN", T::tcDe2, 1, 15, 1, &TISSQN::vISSQN, "Valor do Imposto sobre Serviço de Qualquer Natureza"},
    Campo<TISSQN>{"U05", "cMunFG", T::tcInt, 7, 7, 1, &TISSQN::cMunFG, "Código do Município FG"}.verificado(
        municipioInvalido),
};
// cSitTrib is written from 2.00 and before 3.00, and the other rows from 3.10 on. A 2.00 document
// thus gets the first row alone, a 3.00 one none of them and a 3.10 one the rest. The reader
// ignores these limits and takes what is there.
inline constexpr Campo<TISSQN> kISSQNAposLista[] = {
    Campo<TISSQN>{"U07", "cSitTrib", T::tcStr, 1, 1, 1,
                  Codigo<TISSQN>{[](const TISSQN& s) { return ISSQNcSitTribToStr(s.cSitTrib); },
                                 [](TISSQN& s, const QString& t) {
                                     bool ok = false;
                                     s.cSitTrib = StrToISSQNcSitTrib(ok, t);
                                 }},
                  "Código de Tributação do ISSQN", Desde::V200}
        .somenteAntes(Desde::V300),
    {"U07", "vDeducao", T::tcDe2, 1, 15, 0, &TISSQN::vDeducao, "Valor da Dedução", Desde::V310},
    {"U08", "vOutro", T::tcDe2, 1, 15, 0, &TISSQN::vOutro, "Valor Outras Deduções", Desde::V310},
    {"U09", "vDescIncond", T::tcDe2, 1, 15, 0, &TISSQN::vDescIncond, "Valor Desconto Incondicionado", Desde::V310},
    {"U10", "vDescCond", T::tcDe2, 1, 15, 0, &TISSQN::vDescCond, "Valor Desconto Condicionado", Desde::V310},
    {"U12", "vISSRet", T::tcDe2, 1, 15, 0, &TISSQN::vISSRet, "Valor Retenção ISS", Desde::V310},
    {"U13", "indISS", T::tcStr, 1, 1, 1,
     Codigo<TISSQN>{[](const TISSQN& s) { return IndISSToStr(s.indISS); },
                    [](TISSQN& s, const QString& t) {
                        bool ok = false;
                        s.indISS = StrToIndISS(ok, t);
                    }},
     "Indicador da Exigibilidade do ISS", Desde::V310},
    {"U14", "cServico", T::tcStr, 1, 20, 0, &TISSQN::cServico, "Código do Serviço", Desde::V310},
    {"U15", "cMun", T::tcInt, 1, 7, 0, &TISSQN::cMun, "Código IBGE do município", Desde::V310},
    {"U16", "cPais", T::tcInt, 1, 4, 0, &TISSQN::cPais, "Código do País", Desde::V310},
    {"U17", "nProcesso", T::tcStr, 1, 30, 0, &TISSQN::nProcesso, "Número do Processo", Desde::V310},
    {"U18", "indIncentivo", T::tcStr, 1, 1, 1,
     Codigo<TISSQN>{[](const TISSQN& s) { return IndIncentivoToCodigo(s.indIncentivo); },
                    [](TISSQN& s, const QString& t) {
                        bool ok = false;
                        s.indIncentivo = CodigoToIndIncentivo(ok, t);
                    }},
     "Indicador de Incentivo Fiscal", Desde::V310},
};

// The most lenient of the three state rules: both an empty text and one of blanks pass without an
// alert. The text that does go to ValidarSiglaUF keeps any blanks around it.
inline constexpr auto ufPreenchidaInvalida = [](const QString& v) {
    return !v.trimmed().isEmpty() && !ValidarSiglaUF(v);
};

// The transport's own fields around its groups: the mode first, train wagon and ferry after the trailers.
inline constexpr Campo<TTransp> kTranspModalidade[] = {
    {"X02", "modFrete", T::tcStr, 1, 1, 1,
     Codigo<TTransp>{[](const TTransp& t) { return ModalidadeFreteToStr(t.modFrete); },
                     [](TTransp& t, const QString& s) {
                         bool ok = false;
                         t.modFrete = StrToModalidadeFrete(ok, s);
                     }},
     "Modalidade do Frete"},
};
// Written after the trailers, and so apart from kTranspModalidade, which opens the group. Both
// rows are optional and neither shuts out the other.
inline constexpr Campo<TTransp> kTranspVagaoBalsa[] = {
    {"X25a", "vagao", T::tcStr, 1, 20, 0, &TTransp::vagao, "Identificação do vagão"},
    {"X25b", "balsa", T::tcStr, 1, 20, 0, &TTransp::balsa, "Identificação da balsa"},
};

// The carrier's ICMS withheld: the CFOP as its digits, the town code as text.
inline constexpr Campo<TretTransp> kRetTransp[] = {
    {"X12", "vServ", T::tcDe2, 1, 15, 1, &TretTransp::vServ,
     "Valor total dos Serviços sob não incidência ou não Tributados pelo ICMS  / Valor do Serviço"},
    {"X13", "vBCRet", T::tcDe2, 1, 15, 1, &TretTransp::vBCRet, "BC da Retenção do ICMS"},
    {"X14", "pICMSRet", T::tcDe2, 1, 5, 1, &TretTransp::pICMSRet, "Alíquota da Retenção"},
    {"X15", "vICMSRet", T::tcDe2, 1, 15, 1, &TretTransp::vICMSRet, "Valor do ICMS Retido"},
    {"X16", "CFOP", T::tcEsp, 4, 4, 1,
     Codigo<TretTransp>{[](const TretTransp& r) { return platform::digitsOf(r.CFOP); },
                        [](TretTransp& r, const QString& t) { r.CFOP = t; }},
     "CFOP"},
    Campo<TretTransp>{"X17", "cMunFG", T::tcStr, 7, 7, 1,
                      Codigo<TretTransp>{[](const TretTransp& r) { return QString::number(r.cMunFG); },
                                         [](TretTransp& r, const QString& t) {
                                             // The record holds a number while the element is
                                             // declared as text of 7 characters: 3550308 is
                                             // written as "3550308" and read back as the same
                                             // number. A code never set is written from 0 as "0",
                                             // which falls short of the 7 characters.
                                             r.cMunFG = ObterConteudoTexto(t, T::tcInt)->toInt();
                                         }},
                      "Código do Município FG"}
        .verificado(municipioInvalido),
};

// The vehicle and each trailer: the same fields under other ids.
inline constexpr Campo<TveicTransp> kVeicTransp[] = {
    {"X19", "placa", T::tcStr, 6, 7, 1, &TveicTransp::placa, "Placa do Veículo"},
    Campo<TveicTransp>{"X20", "UF", T::tcStr, 2, 2, 0, &TveicTransp::UF, "Sigla da UF"}.verificado(ufPreenchidaInvalida),
    {"X21", "RNTC", T::tcStr, 1, 20, 0, &TveicTransp::RNTC, "Registro Nacional de Transportador de Carga (ANTT)"},
};
// The id is part of the row, so the trailer needs a table of its own even though the record type
// is the vehicle's. A change of size or rule in kVeicTransp has to be repeated here.
inline constexpr Campo<TveicTransp> kReboque[] = {
    {"X23", "placa", T::tcStr, 6, 7, 1, &TveicTransp::placa, "Placa do Veículo"},
    Campo<TveicTransp>{"X24", "UF", T::tcStr, 2, 2, 0, &TveicTransp::UF, "Sigla da UF"}.verificado(ufPreenchidaInvalida),
    {"X25", "RNTC", T::tcStr, 1, 20, 0, &TveicTransp::RNTC, "Registro Nacional de Transportador de Carga (ANTT)"},
};

// One seal per item: a volume with several repeats this row, each time inside an element of its
// own.
inline constexpr Campo<TLacresCollectionItem> kLacres[] = {
    {"X34", "nLacre", T::tcStr, 1, 60, 1, &TLacresCollectionItem::nLacre, "Número dos Lacres"},
};

// The IPI up to its legal framework code, which the writer fills in when missing, and its two
// forms: not taxed (the code only) or taxed by rate or by unit.
inline constexpr Campo<TIPI> kIPI[] = {
    Campo<TIPI>{"O02", "clEnq", T::tcStr, 1, 5, 0, &TIPI::clEnq,
                "Classe de enquadramento do IPI para Cigarros e Bebidas"}
        .somenteAntes(Desde::V400),
    {"O03", "CNPJProd", T::tcStr, 14, 14, 0, &TIPI::CNPJProd,
     "CNPJ do produtor da mercadoria, quando diferente do emitente"},
    {"O04", "cSelo", T::tcStr, 1, 60, 0, &TIPI::cSelo, "Código do selo"},
    {"O05", "qSelo", T::tcInt, 1, 12, 0, &TIPI::qSelo, "Quantidade de selo de controle"},
    {"O06", "cEnq", T::tcStr, 3, 3, 1, &TIPI::cEnq, "Código de Enquadramento Legal do IPI"},
};
// The situation code is the first child in both forms of the tax, taxed and not taxed, and so has
// a table apart that either can use. In the taxed form, one of the two tables below and then
// kIPIValor come after it.
inline constexpr Campo<TIPI> kIPICST[] = {
    {"O09", "CST", T::tcStr, 2, 2, 1,
     Codigo<TIPI>{[](const TIPI& i) { return CSTIPIToStr(i.CST); },
                  [](TIPI& i, const QString& t) {
                      bool ok = false;
                      i.CST = StrToCSTIPI(ok, t);
                  }},
     "Código da situação tributária"},
};
// The taxed form by rate. It excludes kIPIPorUnidade: the element holds base and rate or quantity
// and unit value. All four rows are required, so applying both tables would write fields that
// don't belong together.
inline constexpr Campo<TIPI> kIPIPorAliquota[] = {
    {"O10", "vBC", T::tcDe2, 1, 15, 1, &TIPI::vBC, "Valor da BC do ICMS"},
    {"O13", "pIPI", T::tcDe4, 1, 7, 1, &TIPI::pIPI, "Alíquota do IPI", Desde::Sempre, Formato::Aliquota},
};
// The taxed form by unit. The quantity may take 16 characters and the unit value 15, both with
// four places, so that small values per unit are not rounded away to two.
inline constexpr Campo<TIPI> kIPIPorUnidade[] = {
    {"O11", "qUnid", T::tcDe4, 1, 16, 1, &TIPI::qUnid,
     "Quantidade total na unidade padrão para tributação (somente para os produtos tributados por unidade)"},
    {"O12", "vUnid", T::tcDe4, 1, 15, 1, &TIPI::vUnid, "Valor por Unidade Tributável"},
};
// Closes the taxed form whichever way it was worked out, which is why it is in neither of the two
// tables before it.
inline constexpr Campo<TIPI> kIPIValor[] = {
    {"O14", "vIPI", T::tcDe2, 1, 15, 1, &TIPI::vIPI, "Valor do Imposto sobre Produtos Industrializados"},
};

// Both texts are optional and by far the longest in this header, 2000 and 5000 characters. The
// first is addressed to the tax authority and the second to the taxpayer, so they are not to be
// merged or swapped when one is too long.
inline constexpr Campo<TInfAdic> kInfAdic[] = {
    {"Z02", "infAdFisco", T::tcStr, 1, 2000, 0, &TInfAdic::infAdFisco, "Informações adicionais de interesse do Fisco"},
    {"Z03", "infCpl", T::tcStr, 1, 5000, 0, &TInfAdic::infCpl,
     "Informações complementares de interesse do Contribuinte"},
};

// The act's kind only when there is one.
inline constexpr Campo<TprocRefCollectionItem> kProcRef[] = {
    {"Z11", "nProc", T::tcStr, 1, 60, 1, &TprocRefCollectionItem::nProc, "Identificador do processo ou ato concessório"},
    {"Z12", "indProc", T::tcStr, 1, 1, 1,
     Codigo<TprocRefCollectionItem>{[](const TprocRefCollectionItem& p) { return IndicadorProcessoToStr(p.indProc); },
                                    [](TprocRefCollectionItem& p, const QString& t) {
                                        bool ok = false;
                                        p.indProc = StrToIndicadorProcesso(ok, t);
                                    }},
     "Indicador da origem do processo"},
    Campo<TprocRefCollectionItem>{
        "Z13", "tpAto", T::tcStr, 2, 2, 0,
        Codigo<TprocRefCollectionItem>{[](const TprocRefCollectionItem& p) { return tpAtoToStr(p.tpAto); },
                                       [](TprocRefCollectionItem& p, const QString& t) {
                                           // A missing element comes here as an empty text, and
                                           // the value that StrTotpAto gives for it is the one
                                           // kept. That matters when the record is written again:
                                           // the rule below leaves the element out only for
                                           // taNenhum.
                                           bool ok = false;
                                           p.tpAto = StrTotpAto(ok, t);
                                       }},
        "Tipo do Ato Concessório"}
        .exigidoSe([](const TprocRefCollectionItem& p) -> std::int16_t { return p.tpAto != TtpAto::taNenhum ? 0 : -1; }),
};

// What the item would pay under the regular rules: a situation code of 3 characters and a
// classification of 6, then rate and value for the state, the municipality and the CBS. The two
// codes look alike but are held differently: the first is converted, the second is plain text.
inline constexpr Campo<TgTribRegular> kTribRegular[] = {
    {"#56", "CSTReg", T::tcStr, 3, 3, 1,
     Codigo<TgTribRegular>{[](const TgTribRegular& r) { return CSTIBSCBSToStr(r.CSTReg); },
                           [](TgTribRegular& r, const QString& t) { r.CSTReg = StrToCSTIBSCBS(t); }},
     "Código da situação tributária "},
    {"#57", "cClassTribReg", T::tcStr, 6, 6, 1, &TgTribRegular::cClassTribReg,
     "Código de Classificação Tributária do IBS e CBS"},
    {"#58", "pAliqEfetRegIBSUF", T::tcDe4, 1, 7, 1, &TgTribRegular::pAliqEfetRegIBSUF, "Valor da alíquota"},
    {"#59", "vTribRegIBSUF", T::tcDe2, 1, 15, 1, &TgTribRegular::vTribRegIBSUF, "Valor do Tributo"},
    {"#60", "pAliqEfetRegIBSMun", T::tcDe4, 1, 7, 1, &TgTribRegular::pAliqEfetRegIBSMun, "Valor da alíquota"},
    {"#61", "vTribRegIBSMun", T::tcDe2, 1, 15, 1, &TgTribRegular::vTribRegIBSMun, "Valor do Tributo"},
    {"#62", "pAliqEfetRegCBS", T::tcDe4, 1, 7, 1, &TgTribRegular::pAliqEfetRegCBS, "Valor da alíquota"},
    {"#63", "vTribRegCBS", T::tcDe2, 1, 15, 1, &TgTribRegular::vTribRegCBS, "Valor do Tributo"},
};

// The published schema's gDevTrib holds vDevTrib alone; pDevTrib stays in the record only.
inline constexpr Campo<TgDevTrib> kDevTrib[] = {
    {"#2", "vDevTrib", T::tcDe2, 1, 15, 1, &TgDevTrib::vDevTrib, "Valor do tributo devolvido"},
};

// The single-phase item groups. The quantities are required by the published schema, so a zero
// one is written as zero.
inline constexpr Campo<TgMonoPadrao> kMonoPadrao[] = {
    {"UB85", "qBCMono", T::tcDe4, 1, 15, 1, &TgMonoPadrao::qBCMono, "Quantidade tributada"},
    {"UB86", "adRemIBS", T::tcDe4, 1, 7, 1, &TgMonoPadrao::adRemIBS, "Alíquota ad rem do IBS"},
    {"UB87", "adRemCBS", T::tcDe4, 1, 7, 1, &TgMonoPadrao::adRemCBS, "Alíqutoa ad rem da CBS"},
    {"UB88", "vIBSMono", T::tcDe2, 1, 15, 1, &TgMonoPadrao::vIBSMono, "Valor do IBS monofásico"},
    {"UB89", "vCBSMono", T::tcDe2, 1, 15, 1, &TgMonoPadrao::vCBSMono, "Valor da CBS monofásica"},
};
// The order differs from kMonoPadrao: there both rates come first and then both values, while here
// rate and value of the IBS are followed by rate and value of the CBS. Copying rows from one to
// the other must keep each table's own order.
inline constexpr Campo<TgMonoReten> kMonoReten[] = {
    {"UB91", "qBCMonoReten", T::tcDe4, 1, 15, 1, &TgMonoReten::qBCMonoReten, "Quantidade tributada sujeita a retenção"},
    {"UB92", "adRemIBSReten", T::tcDe4, 1, 7, 1, &TgMonoReten::adRemIBSReten,
     "Alíquota ad rem do imposto sujeito a retenção"},
    {"UB93", "vIBSMonoReten", T::tcDe2, 1, 15, 1, &TgMonoReten::vIBSMonoReten,
     "Valor do IBS monofásico sujeito a retenção"},
    {"UB92", "adRemCBSReten", T::tcDe4, 1, 7, 1, &TgMonoReten::adRemCBSReten,
     "Alíquota ad rem do imposto sujeito a retenção"},
    {"UB93", "vCBSMonoReten", T::tcDe2, 1, 15, 1, &TgMonoReten::vCBSMonoReten,
     "Valor do IBS monofásico sujeito a retenção"},
};
// The group for tax withheld earlier. It has the same order as kMonoReten, and its names end in
// Ret and not Reten; the record types are distinct too, so a row copied over without changing the
// member does not compile.
inline constexpr Campo<TgMonoRet> kMonoRet[] = {
    {"UB91", "qBCMonoRet", T::tcDe4, 1, 15, 1, &TgMonoRet::qBCMonoRet, "Quantidade tributada sujeita a retenção"},
    {"UB92", "adRemIBSRet", T::tcDe4, 1, 7, 1, &TgMonoRet::adRemIBSRet, "Alíquota ad rem do imposto sujeito a retenção"},
    {"UB93", "vIBSMonoRet", T::tcDe2, 1, 15, 1, &TgMonoRet::vIBSMonoRet, "Valor do IBS monofásico sujeito a retenção"},
    {"UB92", "adRemCBSRet", T::tcDe4, 1, 7, 1, &TgMonoRet::adRemCBSRet, "Alíquota ad rem do imposto sujeito a retenção"},
    {"UB93", "vCBSMonoRet", T::tcDe2, 1, 15, 1, &TgMonoRet::vCBSMonoRet, "Valor do IBS monofásico sujeito a retenção"},
};
// Percentage and amount for the IBS, then for the CBS. The group has no quantity, unlike the other
// three single-phase groups.
inline constexpr Campo<TgMonoDif> kMonoDif[] = {
    {"UB100", "pDifIBS", T::tcDe4, 1, 7, 1, &TgMonoDif::pDifIBS, "Percentual do diferimento do imposto monofásico"},
    {"UB101", "vIBSMonoDif", T::tcDe2, 1, 15, 1, &TgMonoDif::vIBSMonoDif, "Valor do IBS mono diferido."},
    {"UB102", "pDifCBS", T::tcDe4, 1, 7, 1, &TgMonoDif::pDifCBS, "Percentual do diferimento do imposto monofásico"},
    {"UB103", "vCBSMonoDif", T::tcDe2, 1, 15, 1, &TgMonoDif::vCBSMonoDif, "Valor do CBS Mono diferido."},
};
// The totals of the item, which by their ids (UB104 and UB105) stand after the four groups above.
// They belong to the enclosing record, TgIBSCBSMono, and come from its own members; nothing in the
// rows adds up the groups.
inline constexpr Campo<TgIBSCBSMono> kIBSCBSMonoTotais[] = {
    {"UB104", "vTotIBSMonoItem", T::tcDe2, 1, 15, 1, &TgIBSCBSMono::vTotIBSMonoItem, "Total de IBS Monofásico."},
    {"UB105", "vTotCBSMonoItem", T::tcDe2, 1, 15, 1, &TgIBSCBSMono::vTotCBSMonoItem, "Total da CBS Monofásica"},
};

// The selective tax: its codes, then the base, rates and value when any is given, the unit and
// quantity only with one of them.
inline constexpr Campo<TgIS> kIS[] = {
    {"UB03", "CSTIS", T::tcStr, 3, 3, 1, &TgIS::CSTIS, "Código da situação tributária "},
    {"UB04", "cClassTribIS", T::tcStr, 6, 6, 1, &TgIS::cClassTribIS, "Código de Classificação Tributária do IBS e CBS"},
};
// The base and the percentage rate are required once this part is written, while the rate per unit
// is optional. Both rates have two places and 5 characters, so "12.50" fits; they do not share the
// four places of the IBS and CBS rates.
inline constexpr Campo<TgIS> kISBase[] = {
    {"UB06", "vBCIS", T::tcDe2, 1, 15, 1, &TgIS::vBCIS, "Valor da Base de Cálculo do Imposto Seletivo"},
    {"UB07", "pIS", T::tcDe2, 1, 5, 1, &TgIS::pIS, "Alíquota do Imposto Seletivo"},
    // The published schema names this rate pISEspec (adRemIS is refused); the record keeps its name.
    {"UB08", "pISEspec", T::tcDe2, 1, 5, 0, &TgIS::adRemIS, "Alíquota específica por unidade de medida apropriada"},
};
// The unit is required and the quantity optional. A unit without any base or rate has nothing to
// apply to, so this table goes with kISBase and not in its place.
inline constexpr Campo<TgIS> kISUnidade[] = {
    {"UB09", "uTrib", T::tcStr, 1, 6, 1, &TgIS::uTrib, "Unidade Tributável"},
    {"UB10", "qTrib", T::tcDe4, 1, 15, 0, &TgIS::qTrib, "Quantidade Tributável"},
};
// Apart from kISBase because the optional unit and quantity come between the two; joining them
// would move the tax ahead of the unit.
inline constexpr Campo<TgIS> kISValor[] = {
    {"UB11", "vIS", T::tcDe2, 1, 15, 1, &TgIS::vIS, "Valor do Imposto Seletivo"},
};

// The IBS and CBS item groups: a rate before their deferral, refund and reduction groups and a value
// after them; the outer group's base and total around the state and municipal groups.
inline constexpr Campo<TgIBSCBS> kGIBSCBSBase[] = {
    {"UB16", "vBC", T::tcDe2, 1, 15, 1, &TgIBSCBS::vBC, "Valor da BC do ICMS"},
};
// The item's IBS as a whole, written after both the state and the municipal group. The base in
// kGIBSCBSBase is written before them and serves the groups that follow.
inline constexpr Campo<TgIBSCBS> kGIBSCBSValor[] = {
    {"UB35", "vIBS", T::tcDe2, 1, 15, 1, &TgIBSCBS::vIBS, "Valor da IBS"},
};
// First half of the state group. The full order is this rate, then kDif, kDevTrib and kRed where
// the item has them, then kGIBSUFValor. With rate and value in one table, the child groups would
// end up after the value.
inline constexpr Campo<TgIBSUF> kGIBSUFAliquota[] = {
    {"UB18", "pIBSUF", T::tcDe4, 1, 7, 1, &TgIBSUF::pIBSUF, "Alíquota do IBS de competência das UF"},
};
// Last child of the state group, to be written even when no deferral, refund or reduction came
// before it, as the row is required.
inline constexpr Campo<TgIBSUF> kGIBSUFValor[] = {
    {"UB35", "vIBSUF", T::tcDe2, 1, 15, 1, &TgIBSUF::vIBSUF, "Valor do IBS de competência da UF"},
};
// The municipal group in the same two halves. The id is the state's as well, so a message has to
// be told apart by the tag, pIBSMun and not pIBSUF.
inline constexpr Campo<TgIBSMun> kGIBSMunAliquota[] = {
    {"UB18", "pIBSMun", T::tcDe4, 1, 7, 1, &TgIBSMun::pIBSMun, "Alíquota do IBS de competência do Município"},
};
inline constexpr Campo<TgIBSMun> kGIBSMunValor[] = {
    {"UB35", "vIBSMun", T::tcDe2, 1, 15, 1, &TgIBSMun::vIBSMun, "Valor do IBS de competência da UF"},
};
// The CBS group follows the same pattern, with its rate before the child groups and its value
// after them, but has a single level: there is no division into state and municipality.
inline constexpr Campo<TgCBS> kGCBSAliquota[] = {
    {"UB61", "pCBS", T::tcDe4, 1, 7, 1, &TgCBS::pCBS, "Alíquota da CBS"},
};
inline constexpr Campo<TgCBS> kGCBSValor[] = {
    {"UB83", "vCBS", T::tcDe2, 1, 15, 1, &TgCBS::vCBS, "Valor da CBS"},
};

// The base comes before the code. cCredPres is a code of exactly 2 characters and its converter
// takes the text alone, without a flag, so nothing here tells an unknown code from a known one.
inline constexpr Campo<TgCredPresOper> kCredPresOper[] = {
    {"#1", "vBCCredPres", T::tcDe2, 1, 15, 1, &TgCredPresOper::vBCCredPres,
     "Valor da Base de Cálculo do Crédito Presumido da Operação "},
    {"#1", "cCredPres", T::tcStr, 2, 2, 1,
     Codigo<TgCredPresOper>{[](const TgCredPresOper& c) { return CCredPresToStr(c.cCredPres); },
                            [](TgCredPresOper& c, const QString& t) { c.cCredPres = StrToCCredPres(t); }},
     "Código de Classificação do Crédito Presumido"},
};

// The presumed credit's value, or the one under a suspensive condition when there is one.
inline constexpr Campo<TgIBSCBSCredPres> kCredPres[] = {
    {"UB57", "pCredPres", T::tcDe4, 1, 7, 1, &TgIBSCBSCredPres::pCredPres, "Percentual do Crédito Presumido"},
    Campo<TgIBSCBSCredPres>{"UB58", "vCredPres", T::tcDe2, 1, 15, 1, &TgIBSCBSCredPres::vCredPres,
                            "Valor do Crédito Presumido"}
        .exigidoSe([](const TgIBSCBSCredPres& c) -> std::int16_t { return c.vCredPresCondSus.sign() > 0 ? -1 : 1; }),
    Campo<TgIBSCBSCredPres>{"UB59", "vCredPresCondSus", T::tcDe2, 1, 15, 1, &TgIBSCBSCredPres::vCredPresCondSus,
                            "Valor do Crédito Presumido em condição suspensiva."}
        .exigidoSe([](const TgIBSCBSCredPres& c) -> std::int16_t { return c.vCredPresCondSus.sign() > 0 ? 1 : -1; }),
};

// A year and month ("2026-03"), held as the first day of that month.
template <class G, QDateTime G::*M>
constexpr Codigo<G> competencia{
    // The member is a template argument, so neither lambda has to capture it; with a capture they
    // would not convert to the function pointers of Codigo. A date held as 1 March 2026 gives
    // "2026-03"; an empty one gives an empty text rather than a made-up month.
    [](const G& g) { return DataVazia(g.*M) ? QString() : (g.*M).toString(QStringLiteral("yyyy-MM")); },
    [](G& g, const QString& t) {
        // The element has no day, and a date needs one: "2026-03" becomes "2026-03-01". Any day
        // kept in the record is lost in writing, so a date set to the 15th comes back as the 1st.
        const QString texto = t + QStringLiteral("-01");
        const QDate data = QDate::fromString(texto, QStringLiteral("yyyy-MM-dd"));
        // An empty text turns into "-01" and fails here, so a missing element is refused like a
        // malformed one. "2026-13" fails for its month, and a full date such as "2026-03-15"
        // because it has grown to "2026-03-15-01". The message quotes the text with the day added,
        // not the one found in the XML.
        if (!data.isValid())
            throw EConvertError(QStringLiteral("\"%1\" não é uma data válida").arg(texto));
        // Reached only with a valid date, so when the text is refused the member keeps the value
        // it had.
        g.*M = DataHora(data);
    }};

// The month is required and takes exactly 7 characters, the length of "2026-03". It is also the
// row that can stop the reading of the group, since the conversion throws for a missing or
// malformed month.
inline constexpr Campo<TgAjusteCompet> kAjusteCompet[] = {
    {"UB112", "competApur", T::tcStr, 7, 7, 1, competencia<TgAjusteCompet, &TgAjusteCompet::competApur>, ""},
    {"UB113", "vIBS", T::tcDe2, 1, 15, 1, &TgAjusteCompet::vIBS, "Valor da IBS"},
    {"UB114", "vCBS", T::tcDe2, 1, 15, 1, &TgAjusteCompet::vCBS, "Valor da CBS"},
};

// Uses the same year-and-month conversion as kAjusteCompet, made for this record's own member. The
// kind of credit is a code whose size may run from 1 to 15 characters.
inline constexpr Campo<TCredPresIBSZFM> kCredPresIBSZFM[] = {
    {"UB132", "competApur", T::tcStr, 7, 7, 1, competencia<TCredPresIBSZFM, &TCredPresIBSZFM::competApur>, ""},
    {"UB133", "tpCredPresIBSZFM", T::tcStr, 1, 15, 1,
     Codigo<TCredPresIBSZFM>{[](const TCredPresIBSZFM& c) { return TpCredPresIBSZFMToStr(c.tpCredPresIBSZFM); },
                             [](TCredPresIBSZFM& c, const QString& t) { c.tpCredPresIBSZFM = StrToTpCredPresIBSZFM(t); }},
     "Classificação de acordo com o art. 450, § 1º, da LC 214/25 para o cálculo do crédito presumido na ZFM"},
    {"UB134", "vCredPresIBSZFM", T::tcDe2, 1, 15, 1, &TCredPresIBSZFM::vCredPresIBSZFM,
     "Valor do crédito presumido calculado sobre o saldo devedor apurado"},
};

// The observations: the field's name as an attribute (1 to 20 characters), its text as the element;
// their ids differ by where they stand.
template <class G>
constexpr std::array<Campo<G>, 2> observacao(const char* idCampo, const char* idTexto)
{
    // Works for any record with text members called xCampo and xTexto; another lacks them and
    // fails to compile. The attribute comes first because attributes belong to the opening tag,
    // which is complete before the text child is written.
    return {Campo<G>{idCampo, "xCampo", T::tcStr, 1, 20, 1, &G::xCampo, "Identificação do Campo"}.comoAtributo(),
            Campo<G>{idTexto, "xTexto", T::tcStr, 1, 60, 1, &G::xTexto, "Conteúdo do Campo"}};
}
// A plain array can't be initialised from a std::array, so the function is called once for each
// row and the row picked by its index. It all happens at compile time, and the table keeps the
// same form as the others.
inline constexpr Campo<TobsContCollectionItem> kObsCont[] = {observacao<TobsContCollectionItem>("ZO5", "Z06")[0],
                                                             observacao<TobsContCollectionItem>("ZO5", "Z06")[1]};
inline constexpr Campo<TobsFiscoCollectionItem> kObsFisco[] = {observacao<TobsFiscoCollectionItem>("ZO8", "Z09")[0],
                                                               observacao<TobsFiscoCollectionItem>("ZO8", "Z09")[1]};
// The item's observations, for the taxpayer here and for the tax authority in the next table. Both
// use TobsItem, so the compiler won't notice if one table is used for the other; only the ids
// would be wrong.
inline constexpr Campo<TobsItem> kObsItemCont[] = {observacao<TobsItem>("VA03", "VA04")[0],
                                                   observacao<TobsItem>("VA03", "VA04")[1]};
inline constexpr Campo<TobsItem> kObsItemFisco[] = {observacao<TobsItem>("VA06", "VA07")[0],
                                                    observacao<TobsItem>("VA06", "VA07")[1]};

// The sugar cane's daily supply: the day as an attribute, which must be a number.
inline constexpr Campo<TForDiaCollectionItem> kForDia[] = {
    Campo<TForDiaCollectionItem>{
        "", "dia", T::tcStr, 1, 2, 0,
        Codigo<TForDiaCollectionItem>{[](const TForDiaCollectionItem& f) { return QString::number(f.dia); },
                                      [](TForDiaCollectionItem& f, const QString& t) {
                                          // Trimmed first, so that " 7 " reads as 7 and the
                                          // message of a refused text shows it without the blanks.
                                          const QString dia = t.trimmed();
                                          bool ok = false;
                                          // The day is stored before the check: for a text that
                                          // isn't a number it is already 0 when the exception
                                          // leaves. A record whose reading failed must not be
                                          // used.
                                          f.dia = dia.toInt(&ok);
                                          // Here the flag does count, unlike in the code fields. A
                                          // missing attribute reaches this as an empty text and is
                                          // refused as well, although the row calls the day
                                          // optional: that mark concerns the writing.
                                          if (!ok)
                                              throw EConvertError(
                                                  QStringLiteral("'%1' is not a valid integer value").arg(dia));
                                      }},
        "Dia"}
        .comoAtributo(),
    {"ZC06", "qtde", T::tcDe10, 11, 21, 1, &TForDiaCollectionItem::qtde, "Quantidade"},
};

// The technical contact's CNPJ, before its contact fields.
inline constexpr Campo<TinfRespTec> kRespTecCNPJ[] = {
    {"#82", "CNPJ", T::tcStr, 14, 14, 1, Documento<TinfRespTec>{&TinfRespTec::CNPJ}, "CNPJ(MF)"},
};

// A drawback or export record: the drawback number, then the export indication when there is one.
inline constexpr Campo<TdetExportCollectionItem> kDetExport[] = {
    Campo<TdetExportCollectionItem>{"I51", "nDraw", T::tcStr, 9, 20, 0, &TdetExportCollectionItem::nDraw,
                                    "Número do Drawback"}
        .verificado(drawbackInvalido),
};
// To be applied only when the drawback record has an export indication: its three rows are
// required and would otherwise be asked of every record. The access key takes exactly 44
// characters, so a prefix left on it would make it too long; the reader stores the key as found.
inline constexpr Campo<TdetExportCollectionItem> kExportInd[] = {
    Campo<TdetExportCollectionItem>{"I53", "nRE", T::tcStr, 0, 12, 1, &TdetExportCollectionItem::nRE,
                                    "Número do Registro de Exportação"}
        .verificado([](const QString& v) { return !ValidarNRE(v); }),
    // written without its prefix; the check strips it as well
    Campo<TdetExportCollectionItem>{
        "I54", "chNFe", T::tcStr, 44, 44, 1,
        Codigo<TdetExportCollectionItem>{
            [](const TdetExportCollectionItem& d) { return RemoverPrefixoChaveAcesso(d.chNFe); },
            [](TdetExportCollectionItem& d, const QString& t) { d.chNFe = t; }},
        "Chave de acesso das NF-e referenciadas"}
        .verificado([](const QString& v) { return !ValidarChaveAcesso(v); }),
    {"I55", "qExport", T::tcDe4, 0, 15, 1, &TdetExportCollectionItem::qExport, "Qtde Exportada"},
};

// The IBS/CBS head: situation, classification and the donation mark (written only when set).
inline constexpr Campo<TIBSCBS> kIBSCBSCabecalho[] = {
    {"UB12", "CST", T::tcStr, 3, 3, 1,
     Codigo<TIBSCBS>{[](const TIBSCBS& s) { return CSTIBSCBSToStr(s.CST); },
                     [](TIBSCBS& s, const QString& t) { s.CST = StrToCSTIBSCBS(t); }},
     "Código da situação tributária "},
    {"UB13", "cClassTrib", T::tcStr, 6, 6, 1, &TIBSCBS::cClassTrib, "Código de Classificação Tributária do IBS e CBS"},
    Campo<TIBSCBS>{"#3", "indDoacao", T::tcStr, 1, 1, 0,
                   Codigo<TIBSCBS>{[](const TIBSCBS&) { return QStringLiteral("1"); },
                                   [](TIBSCBS& s, const QString& t) {
                                       // The writing side gives "1" without looking at the record,
                                       // so what keeps the mark off other items is the rule below,
                                       // which answers -1 unless indDoacao is tieSim. Without that
                                       // rule every item would be declared a donation. In reading,
                                       // a missing element arrives here as an empty text.
                                       bool ok = false;
                                       s.indDoacao = CodigoToIndicadorEx(ok, t);
                                   }},
                   "Informar quando doação"}
        .exigidoSe([](const TIBSCBS& s) -> std::int16_t { return s.indDoacao == TIndicadorEx::tieSim ? 0 : -1; }),
};

// Names arrive with character references left in them ("A&ccedil;o").
QString DecodificarEntidades(const QString& texto);

// The carrier: its CNPJ or CPF when given, "ISENTO" or the inscription's digits, its state when given.
inline constexpr Campo<TTransporta> kTransporta[] = {
    Campo<TTransporta>{"X04", "CNPJ", T::tcStr, 0, 14, 1, Documento<TTransporta>{&TTransporta::CNPJCPF, "X05"}, "CNPJ"}
        .exigidoSe([](const TTransporta& t) -> std::int16_t { return t.CNPJCPF.trimmed().isEmpty() ? -1 : 1; }),
    {"X06", "xNome", T::tcStr, 1, 60, 0,
     Codigo<TTransporta>{[](const TTransporta& t) { return t.xNome; },
                         [](TTransporta& t, const QString& s) { t.xNome = DecodificarEntidades(s); }},
     "Razão social ou Nome"},
    Campo<TTransporta>{"X07", "IE", T::tcStr, 2, 14, 0,
                       Codigo<TTransporta>{[](const TTransporta& t) {
                                               // Trimmed for the comparison, which is exact and in
                                               // capitals. "ISENTO" has to be caught before the
                                               // digits are taken: it contains none, and the
                                               // exemption would vanish from the document.
                                               const QString ie = t.IE.trimmed();
                                               // Returns the trimmed word and not the member, so
                                               // blanks around it are not written. Any other
                                               // inscription loses its punctuation: "123.456"
                                               // becomes "123456".
                                               return ie == QLatin1String("ISENTO") ? ie : platform::digitsOf(t.IE);
                                           },
                                           [](TTransporta& t, const QString& s) { t.IE = s; }},
                       "Inscrição Estadual"}
        .inscricaoVerificada([](const TTransporta& t) {
            // True means wrong. The exempt word and an empty inscription are let through first, as
            // neither has a number to check. The rest is judged with the carrier's state, which is
            // why the rule needs the whole record; a wrong state therefore makes a good
            // inscription fail.
            return t.IE.trimmed() != QLatin1String("ISENTO") && !t.IE.isEmpty() && !IEValida(t.IE, t.UF);
        }),
    {"X08", "xEnder", T::tcStr, 1, 60, 0, &TTransporta::xEnder, "Endereço Completo"},
    {"X09", "xMun", T::tcStr, 1, 60, 0, &TTransporta::xMun, "Nome do município"},
    Campo<TTransporta>{"X10", "UF", T::tcStr, 1, 2, 0, &TTransporta::UF, "Sigla da UF"}
        .exigidoSe([](const TTransporta& t) -> std::int16_t { return t.UF.trimmed().isEmpty() ? -1 : 0; })
        .verificado(ufInvalida),
};

// The issuer around its address and inscription: who it is before them, its other registrations after.
inline constexpr Campo<TEmit> kEmitIdentificacao[] = {
    {"C02", "CNPJ", T::tcStr, 0, 14, 1, Documento<TEmit>{&TEmit::CNPJCPF, "C02a"}, "CNPJ"},
    {"C03", "xNome", T::tcStr, 2, 60, 1, &TEmit::xNome, "Razão social ou Nome"},
    {"C04", "xFant", T::tcStr, 1, 60, 0, &TEmit::xFant, "Nome fantasia"},
};
// The issuer's own inscription comes between kEmitIdentificacao and this table and is not among
// the rows. CNAE depends on IM: with an empty municipal inscription the rule answers -1 and the
// element is left out even if the record has a code. The tax regime is required, but from layout
// 2.00 on only.
inline constexpr Campo<TEmit> kEmitRegistros[] = {
    {"C18", "IEST", T::tcStr, 2, 14, 0, &TEmit::IEST, "Inscrição Estadual do Substituto tributário"},
    {"C19", "IM", T::tcStr, 1, 15, 0, &TEmit::IM, "Inscrição Municipal"},
    // only with a municipal inscription
    Campo<TEmit>{"C20", "CNAE", T::tcStr, 7, 7, 0, &TEmit::CNAE, "Classificação Nacional de Atividades Econômicas"}
        .exigidoSe([](const TEmit& e) -> std::int16_t { return e.IM.isEmpty() ? -1 : 0; }),
    {"C21", "CRT", T::tcStr, 1, 1, 1,
     Codigo<TEmit>{[](const TEmit& e) { return CRTToStr(e.CRT); },
                   [](TEmit& e, const QString& t) {
                       bool ok = false;
                       e.CRT = StrToCRT(ok, t);
                   }},
     "Código de Regime Tributário", Desde::V200},
    {"C22", "ISUFEmit", T::tcStr, 8, 9, 0, &TEmit::ISUFEmit, "Inscrição do emitente da Suframa"},
};

// PIS and COFINS: the situation, then the base and rate or the quantity and unit value, then the tax.
// Which of them a group holds is the CST's (and, in the other-operations group, the values').
inline constexpr Campo<TPIS> kPISCST[] = {
    {"Q06", "CST", T::tcStr, 2, 2, 1,
     Codigo<TPIS>{[](const TPIS& p) { return CSTPisToStr(p.CST); },
                  [](TPIS& p, const QString& t) {
                      bool ok = false;
                      p.CST = CodigoToCSTPis(ok, t);
                  }},
     "Código da situação tributária"},
};
// Base and percentage, for the situations taxed by rate. The tax itself is not here: it comes last
// from kPISValor, so that the two ways of taxing can share it.
inline constexpr Campo<TPIS> kPISPorAliquota[] = {
    {"Q07", "vBC", T::tcDe2, 1, 15, 1, &TPIS::vBC, "Valor da BC do ICMS"},
    {"Q08", "pPIS", T::tcDe4, 1, 7, 1, &TPIS::pPIS, "Alíquota do PIS (em percentual)", Desde::Sempre, Formato::Aliquota},
};
// Quantity and value per unit, in place of the base and percentage. The ids Q10 and Q11 are above
// the Q09 of vPIS, yet the tax is still written after them: follow the order of the tables and not
// that of the ids.
inline constexpr Campo<TPIS> kPISPorQuantidade[] = {
    {"Q10", "qBCProd", T::tcDe4, 1, 16, 1, &TPIS::qBCProd, "BC da CIDE"},
    {"Q11", "vAliqProd", T::tcDe4, 1, 15, 1, &TPIS::vAliqProd, "Valor da alíquota (em reais)"},
};
// The last child of a taxed group, by rate or by quantity. A situation without tax has no use for
// it, as the row is required and would add a vPIS.
inline constexpr Campo<TPIS> kPISValor[] = {
    {"Q09", "vPIS", T::tcDe2, 1, 15, 1, &TPIS::vPIS, "Valor do PIS"},
};
// The COFINS tables mirror those of PIS one for one, with their own record, ids and names. A
// change in how one tax is put together usually has to be made in the other too.
inline constexpr Campo<TCOFINS> kCOFINSCST[] = {
    {"S06", "CST", T::tcStr, 2, 2, 1,
     Codigo<TCOFINS>{[](const TCOFINS& c) { return CSTCofinsToStr(c.CST); },
                     [](TCOFINS& c, const QString& t) {
                         bool ok = false;
                         c.CST = CodigoToCSTCofins(ok, t);
                     }},
     "Código da situação tributária"},
};
// The base and the percentage. The rate is marked Aliquota, as the PIS one is, so both change from
// two to four places at the same layout version, 3.10.
inline constexpr Campo<TCOFINS> kCOFINSPorAliquota[] = {
    {"S07", "vBC", T::tcDe2, 1, 15, 1, &TCOFINS::vBC, "Valor da BC do ICMS"},
    {"S08", "pCOFINS", T::tcDe4, 1, 7, 1, &TCOFINS::pCOFINS, "Alíquota da COFINS (em percentual)", Desde::Sempre,
     Formato::Aliquota},
};
// The element names are the same as in the PIS table, qBCProd and vAliqProd, and in the fuel's
// CIDE. They are told apart only by the group they stand in, so they have to be read from the
// COFINS group's own node.
inline constexpr Campo<TCOFINS> kCOFINSPorQuantidade[] = {
    {"S09", "qBCProd", T::tcDe4, 1, 16, 1, &TCOFINS::qBCProd, "BC da CIDE"},
    {"S10", "vAliqProd", T::tcDe4, 1, 15, 1, &TCOFINS::vAliqProd, "Valor da alíquota (em reais)"},
};
// Closes the group, after either the base and rate or the quantity and unit value, as kPISValor
// does for PIS.
inline constexpr Campo<TCOFINS> kCOFINSValor[] = {
    {"S11", "vCOFINS", T::tcDe2, 1, 15, 1, &TCOFINS::vCOFINS, "Valor do COFINS"},
};

} // namespace kiv::fiscal::nfe::campos
