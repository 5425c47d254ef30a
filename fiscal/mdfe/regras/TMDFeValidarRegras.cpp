/*
 * Checks a manifest against a list of rejection rules and gathers every failure, so one call
 * reports them all instead of stopping at the first. Each rule is a condition that is true when
 * the rule is broken; the local function `regra` then clears the result and appends the text.
 * Several conditions compare the record with UF, Ambiente, CodigoUF and VersaoDF, so the caller
 * sets these before calling Validar. The record itself is only read.
 */
#include "fiscal/mdfe/regras/TMDFeValidarRegras.h"

#include "fiscal/base/DFeUtil.h"

namespace kiv::fiscal::mdfe {

bool TMDFeValidarRegras::Validar(const QDateTime&)
{
    Erros.clear();
    QString falhas;
    bool ok = true;
    const auto regra = [&](bool falhou, const char* mensagem) {
        if (!falhou)
            return;
        ok = false;
        falhas += QString::fromUtf8(mensagem) + QStringLiteral("\r\n");
    };
    const TIde& ide = FMDFe.Ide;
    const TTpEmitenteMDFe tpEmit = ide.tpEmit;
    const TinfMunDescargaCollection& municipios = FMDFe.infDoc.infMunDescarga;
    // Only the first municipality decides; the emptiness test must come first, since first() needs
    // an item.
    const bool temCTe = !municipios.isEmpty() && !municipios.first().infCTe.isEmpty();
    const bool temNFe = !municipios.isEmpty() && !municipios.first().infNFe.isEmpty();

    regra(FMDFe.emit.enderEmit.UF != UF, "247-Rejeição: Sigla da UF do Emitente difere da UF do Web Service");
    regra(ide.tpAmb != Ambiente, "252-Rejeição: Tipo do ambiente do MDF-e difere do ambiente do Web Service");
    // After "MDFe" and two digits of state code come the two of the year. The comparison is of
    // text: "26" passes, "11" fails, and a cleared Id yields an empty string, which sorts before
    // "12" and fails too.
    regra(FMDFe.infMDFe.Id.mid(6, 2) < QLatin1String("12"), "666-Rejeição: Ano da chave de acesso é inferior a 2012");
    regra(tpEmit == TTpEmitenteMDFe::teTranspCTeGlobalizado && temCTe,
          "540-Rejeição: Não deve ser informado Conhecimento de Transporte para tipo de emitente Prestador Serviço de "
          "Transporte que emitirá CTe Globalizado");
    regra(tpEmit == TTpEmitenteMDFe::teTranspCTeGlobalizado
              && (ide.UFIni != ide.UFFim || ide.UFIni == QLatin1String("EX") || ide.UFFim == QLatin1String("EX")),
          "541-Rejeição: Tipo de emitente inválido para operações interestaduais ou com exterior");
    regra(tpEmit == TTpEmitenteMDFe::teTransportadora && temNFe,
          "638-Rejeição: Não deve ser informada Nota Fiscal para tipo de emitente Prestador Serviço de Transporte");
    regra(tpEmit == TTpEmitenteMDFe::teTranspCargaPropria && temCTe,
          "639-Rejeição: Não deve ser informado Conhecimento de Transporte Eletrônico para tipo de emitente Transporte "
          "de Carga Própria");
    // A municipality code starts with its state's code: 4314902 gives "43".
    regra(QString::number(FMDFe.emit.enderEmit.cMun).left(2) != QString::number(CodigoUF),
          "226-Rejeição: Código da UF do Emitente diverge da UF autorizadora");
    const QString dono = FMDFe.rodo.veicTracao.prop.CNPJCPF;
    // An empty owner counts as the issuer's own vehicle.
    regra(VersaoDF == TVersaoMDFe::ve300 && ide.tpTransp != TTransportadorMDFe::ttNenhum
              && tpEmit == TTpEmitenteMDFe::teTranspCargaPropria && ide.modal == TModalMDFe::moRodoviario
              && (dono.isEmpty() || dono == FMDFe.emit.CNPJCPF),
          "458-Rejeição: Tipo de transportador (tpTransp) não deve ser preenchido");
    // The blank that ends this text is part of what the tests compare.
    regra(!CodigoNumericoValido(ide.cMDF, ide.nMDF, 8), "897-Rejeição: Código numérico em formato inválido ");

    if (!ok)
        Erros = QStringLiteral("Erro(s) nas Regras de negócios do Manifesto: ") + QString::number(ide.nMDF)
                + QStringLiteral("\r\n") + falhas;
    return ok;
}

} // namespace kiv::fiscal::mdfe
