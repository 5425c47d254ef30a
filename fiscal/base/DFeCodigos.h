// Lenient code conversions, fiscal event codes and names, state codes and the event-code readers
// that each document model registers.
#pragma once

#include "fiscal/base/DFeEnums.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace kiv::fiscal {

// Generic lookups over parallel lists: the last matching row wins; unmatched gives the first value.
QVariant StrToEnumeradoLista(bool& ok, const QString& text, const QStringList& texts, const QVariantList& values);
QString EnumeradoListaToStr(const QVariant& value, const QStringList& texts, const QVariantList& values);

QString TipoImpressaoToCodigo(TZUDaTipoImpressao v);
TZUDaTipoImpressao CodigoToTipoImpressao(bool& ok, const QString& s);
QString TipoEmissaoToCodigo(TZUDaTipoEmissao v);
TZUDaTipoEmissao CodigoToTipoEmissao(bool& ok, const QString& s);
QString TipoAmbienteToCodigo(TZUDaTipoAmbiente v);
TZUDaTipoAmbiente CodigoToTipoAmbiente(bool& ok, const QString& s);
QString ProcessoEmissaoToCodigo(TZUDaProcessoEmissao v);
TZUDaProcessoEmissao CodigoToProcessoEmissao(bool& ok, const QString& s);
QString OrigemMercadoriaToCodigo(TOrigemMercadoria v);
TOrigemMercadoria CodigoToOrigemMercadoria(bool& ok, const QString& s);
QString CSOSNIcmsToCodigo(TCSOSNIcms v);
TCSOSNIcms CodigoToCSOSNIcms(bool& ok, const QString& s);
QString CSTIcmsToCodigo(TCSTIcms v);
TCSTIcms CodigoToCSTIcms(bool& ok, const QString& s);
QString CSTPisToCodigo(TCSTPis v);
TCSTPis CodigoToCSTPis(bool& ok, const QString& s);
QString CSTCofinsToCodigo(TCSTCofins v);
TCSTCofins CodigoToCSTCofins(bool& ok, const QString& s);
QString TipoRodadoToCodigo(TTipoRodado v);
TTipoRodado CodigoToTipoRodado(bool& ok, const QString& s);
QString TipoCarroceriaToCodigo(TTipoCarroceria v);
TTipoCarroceria CodigoToTipoCarroceria(bool& ok, const QString& s);
QString RegTribISSQNToCodigo(TRegTribISSQN v);
TRegTribISSQN CodigoToRegTribISSQN(bool& ok, const QString& s);
QString UnidTranspToCodigo(TUnidTransp v);
TUnidTransp CodigoToUnidTransp(bool& ok, const QString& s);
QString UnidCargaToCodigo(TUnidCarga v);
TUnidCarga CodigoToUnidCarga(bool& ok, const QString& s);
QString IndIEDestToCodigo(TindIEDest v);
TindIEDest CodigoToIndIEDest(bool& ok, const QString& s);
QString IndIncentivoToCodigo(TindIncentivo v);
TindIncentivo CodigoToIndIncentivo(bool& ok, const QString& s);
QString TpPropToCodigo(TtpProp v);
TtpProp CodigoToTpProp(bool& ok, const QString& s);
QString UnidMedToCodigo(TUnidMed v);
TUnidMed CodigoToUnidMed(bool& ok, const QString& s);
TSituacaoDFe CodigoToSituacaoDFe(bool& ok, const QString& s);
TModal CodigoToModal(bool& ok, const QString& s);
QString TipoNavegacaoToCodigo(TTipoNavegacao v);
TTipoNavegacao CodigoToTipoNavegacao(bool& ok, const QString& s);
QString TpIntegraToCodigo(TtpIntegra v);
TtpIntegra CodigoToTpIntegra(bool& ok, const QString& s);
QString IndicadorToCodigo(TIndicador v);
TIndicador CodigoToIndicador(bool& ok, const QString& s);
QString IndicadorExToCodigo(TIndicadorEx v);
TIndicadorEx CodigoToIndicadorEx(bool& ok, const QString& s);
QString TipoNFeToCodigo(TTipoNFe v);
TTipoNFe CodigoToTipoNFe(bool& ok, const QString& s);

QString CodigoUFToSigla(int codigo);
// The IBGE code of a state's abbreviation (case-blind); 0 when it names no state.
int SiglaUFToCodigo(const QString& sigla);

QString TipoEventoToCodigo(TZUDaTipoEvento v);
QString TipoEventoToDescricao(TZUDaTipoEvento v);

// Raises std::runtime_error (not EZUDaException) for a name that is no TSchemaDFe member.
TSchemaDFe NomeSchemaToSchemaDFe(const QString& schema);

using TStrToTpEvento = TZUDaTipoEvento (*)(bool& ok, const QString& codigo);
struct TStrToTpEventoDFe {
    TStrToTpEvento StrToTpEventoMethod = nullptr;
    QString NomeDFe;
};

// Written while the program starts, before other threads run; the first registration of a name stays.
void RegistrarConversaoTipoEvento(TStrToTpEvento conversor, const QString& nomeDFe);
TZUDaTipoEvento CodigoToTipoEventoPorDFe(bool& ok, const QString& codigo, const QString& nomeDFe);
// Empties the registry at shutdown.
void LimparConversoesTipoEvento();

} // namespace kiv::fiscal
