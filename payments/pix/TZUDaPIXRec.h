// Recurrences (automatic PIX): participants, calendar, history, the recurrence in its forms, the requests
// that ask a payer to approve one, and the locations their QR codes point to.
#pragma once

#include "payments/pix/TZUDaPIXSchema.h"

namespace kiv::payments::pix {

// Binds recurrence member tables to distinct record types, so the generic schema object does the
// storing, JSON and INI work and these types add no state or behaviour of their own. A table is
// passed to TZUDaPIXSchemaOf as a reference template argument, which makes its address the
// identity of the type: Assign compares those addresses, not the class names. Records keep a
// pointer to their table instead of a copy, so a table has to outlive them. The tables hold
// vectors, so a record should not be built during static initialization in another source file,
// where its table may not be filled yet. The list classes at the end fix an item table and a
// default JSON key.
extern const SchemaDef kRecParticipante;
extern const SchemaDef kRecDevedor;
extern const SchemaDef kRecRecebedor;
extern const SchemaDef kRecSolicRecebedor;
extern const SchemaDef kRecPagador;
extern const SchemaDef kRecDestinatario;
extern const SchemaDef kCobRRecebedor;
extern const SchemaDef kCalendarioRecBase;
extern const SchemaDef kCalendarioRec;
extern const SchemaDef kCalendarioRecSolic;
extern const SchemaDef kRecAtualizacao;
extern const SchemaDef kRecVinculo;
extern const SchemaDef kRecValor;
extern const SchemaDef kRecRejeicao;
extern const SchemaDef kRecCancelamento;
extern const SchemaDef kRecEncerramento;
extern const SchemaDef kRecDadosJornada;
extern const SchemaDef kRecDadosQR;
extern const SchemaDef kRecAtivacao;
extern const SchemaDef kRecBase;
extern const SchemaDef kRecSolicitadaBase;
extern const SchemaDef kRecSolicitada;
extern const SchemaDef kRecRevisada;
extern const SchemaDef kRecCompleta;
extern const SchemaDef kRecGerada;
extern const SchemaDef kRecPayload;
extern const SchemaDef kRecConsultaParametros;
extern const SchemaDef kRecsConsultadas;
extern const SchemaDef kSolicitacaoRecBase;
extern const SchemaDef kSolicitacaoRecSolicitada;
extern const SchemaDef kSolicitacaoRecRevisada;
extern const SchemaDef kSolicitacaoRecCompleta;
extern const SchemaDef kRecLocation;
extern const SchemaDef kRecLocationGerada;
extern const SchemaDef kLocRecConsultaParametros;
extern const SchemaDef kRecLocConsultadas;

using TZUDaPIXRecParticipante = TZUDaPIXSchemaOf<kRecParticipante>;
using TZUDaPIXRecDevedor = TZUDaPIXSchemaOf<kRecDevedor>;
using TZUDaPIXRecRecebedor = TZUDaPIXSchemaOf<kRecRecebedor>;
using TZUDaPIXRecSolicRecebedor = TZUDaPIXSchemaOf<kRecSolicRecebedor>;
using TZUDaPIXRecPagador = TZUDaPIXSchemaOf<kRecPagador>;
using TZUDaPIXRecDestinatario = TZUDaPIXSchemaOf<kRecDestinatario>;
using TZUDaPIXCobRRecebedor = TZUDaPIXSchemaOf<kCobRRecebedor>;
using TZUDaPIXCalendarioRecBase = TZUDaPIXSchemaOf<kCalendarioRecBase>;
using TZUDaPIXCalendarioRec = TZUDaPIXSchemaOf<kCalendarioRec>;
using TZUDaPIXCalendarioRecSolic = TZUDaPIXSchemaOf<kCalendarioRecSolic>;
using TZUDaPIXRecAtualizacao = TZUDaPIXSchemaOf<kRecAtualizacao>;
using TZUDaPIXRecVinculo = TZUDaPIXSchemaOf<kRecVinculo>;
using TZUDaPIXRecValor = TZUDaPIXSchemaOf<kRecValor>;
using TZUDaPIXRecRejeicao = TZUDaPIXSchemaOf<kRecRejeicao>;
using TZUDaPIXRecCancelamento = TZUDaPIXSchemaOf<kRecCancelamento>;
using TZUDaPIXRecEncerramento = TZUDaPIXSchemaOf<kRecEncerramento>;
using TZUDaPIXRecDadosJornada = TZUDaPIXSchemaOf<kRecDadosJornada>;
using TZUDaPIXRecDadosQR = TZUDaPIXSchemaOf<kRecDadosQR>;
using TZUDaPIXRecAtivacao = TZUDaPIXSchemaOf<kRecAtivacao>;
using TZUDaPIXRecBase = TZUDaPIXSchemaOf<kRecBase>;
using TZUDaPIXRecSolicitadaBase = TZUDaPIXSchemaOf<kRecSolicitadaBase>;
using TZUDaPIXRecSolicitada = TZUDaPIXSchemaOf<kRecSolicitada>;
using TZUDaPIXRecRevisada = TZUDaPIXSchemaOf<kRecRevisada>;
using TZUDaPIXRecCompleta = TZUDaPIXSchemaOf<kRecCompleta>;
using TZUDaPIXRecGerada = TZUDaPIXSchemaOf<kRecGerada>;
using TZUDaPIXRecPayload = TZUDaPIXSchemaOf<kRecPayload>;
using TZUDaPIXRecConsultaParametros = TZUDaPIXSchemaOf<kRecConsultaParametros>;
using TZUDaPIXRecsConsultadas = TZUDaPIXSchemaOf<kRecsConsultadas>;
using TZUDaPIXSolicitacaoRecBase = TZUDaPIXSchemaOf<kSolicitacaoRecBase>;
using TZUDaPIXSolicitacaoRecSolicitada = TZUDaPIXSchemaOf<kSolicitacaoRecSolicitada>;
using TZUDaPIXSolicitacaoRecRevisada = TZUDaPIXSchemaOf<kSolicitacaoRecRevisada>;
using TZUDaPIXSolicitacaoRecCompleta = TZUDaPIXSchemaOf<kSolicitacaoRecCompleta>;
using TZUDaPIXRecLocation = TZUDaPIXSchemaOf<kRecLocation>;
using TZUDaPIXRecLocationGerada = TZUDaPIXSchemaOf<kRecLocationGerada>;
using TZUDaPIXLocRecConsultaParametros = TZUDaPIXSchemaOf<kLocRecConsultaParametros>;
using TZUDaPIXRecLocConsultadas = TZUDaPIXSchemaOf<kRecLocConsultadas>;

// Adds only the item table and key to the generic list. A table member of kind Array is built as a
// plain TZUDaPIXSchemaArray, so array() on a record never returns this type, and a cast down to it
// would be invalid.
class TZUDaPIXRecHistoricoAtualizacao : public TZUDaPIXSchemaArray {
public:
    // ArrayName is the JSON key used both to write and to read the list, so both sides of an
    // exchange need the same one. No item limit is passed, which leaves the base default of 0,
    // meaning unlimited.
    explicit TZUDaPIXRecHistoricoAtualizacao(const QString& ArrayName = QStringLiteral("atualizacao"))
        : TZUDaPIXSchemaArray(kRecAtualizacao, ArrayName) {}
};
// Items are created from kRecCompleta without an object name, so each one writes its members
// straight into its array element: {"recs":[{...},{...}]}, with no further key around an item.
class TZUDaPIXRecCompletaLista : public TZUDaPIXSchemaArray {
public:
    explicit TZUDaPIXRecCompletaLista(const QString& ArrayName = QStringLiteral("recs"))
        : TZUDaPIXSchemaArray(kRecCompleta, ArrayName) {}
};
// With the default key, an empty list writes no "loc" at all instead of "loc":[]. Reading an
// object that lacks the key leaves the list empty and raises nothing.
class TZUDaPIXRecLocationArray : public TZUDaPIXSchemaArray {
public:
    explicit TZUDaPIXRecLocationArray(const QString& ArrayName = QStringLiteral("loc"))
        : TZUDaPIXSchemaArray(kRecLocation, ArrayName) {}
};

} // namespace kiv::payments::pix
