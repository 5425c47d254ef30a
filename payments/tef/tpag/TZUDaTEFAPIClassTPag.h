// The TPag client: card payments, a small administrative menu, cancellation and the query of the
// library's stored transactions, through the program's one TPag library object.
#pragma once

#include "payments/tef/TZUDaTEFAPIClass.h"
#include "payments/tef/tpag/TPagAPI.h"

namespace kiv::payments::tef {
class TZUDaTEFAPI;
}

namespace kiv::payments::tef::tpag {

class TZUDaTEFAPIClassTPag : public TZUDaTEFAPIClass {
public:
    explicit TZUDaTEFAPIClassTPag(TZUDaTEFAPI* owner);
    ~TZUDaTEFAPIClassTPag() override;
    [[nodiscard]] QString NomeClasse() const override { return QStringLiteral("TZUDaTEFAPIClassTPag"); }

    [[nodiscard]] TPagAPI& TEFTPagAPI() { return tpag::TEFTPagAPI(); }

    void InterpretarRespostaAPI() override;
    void Inicializar() override;
    void DesInicializar() override;
    void Autenticar() override;
    bool EfetuarPagamento(const Decimal& valorPagto, TZUDaTEFModalidadePagamento modalidade,
                          const TZUDaTEFTiposCartao& cartoesAceitos, TZUDaTEFModalidadeFinanciamento financiamento,
                          quint8 parcelas, const QDateTime& dataPreDatado, const QString& dadosAdicionais) override;
    bool EfetuarAdministrativa(TZUDaTEFOperacao operacaoAdm) override;
    bool EfetuarAdministrativa(const QString& codOperacaoAdm) override;
    bool CancelarTransacao(const QString& nsu, const QString& codigoAutorizacaoTransacao,
                           const QDateTime& dataHoraTransacao, const Decimal& valor, const QString& codigoFinalizacao,
                           const QString& rede) override;
    void FinalizarTransacao(const QString& rede, const QString& nsu, const QString& codigoFinalizacao,
                            TZUDaTEFStatusTransacao status) override;
    void ResolverTransacaoPendente(TZUDaTEFStatusTransacao status) override;
    void AbortarTransacaoEmAndamento() override;

    // The library's stored transactions between two moments (0: no limit) with the given statuses
    // and read kinds (empty: all of them).
    void ObterListaDeTransacoes(TZUDaTEFRespostas& listaTransacoes, const QDateTime& inicio, const QDateTime& fim,
                                TPagTransactionStatusSet statusSet = {}, TPagReadCardTypeSet readCardTypeSet = {});

private:
    [[nodiscard]] TZUDaTEFAPI& facade() const { return *m_facade; }
    TZUDaTEFAPI* m_facade;
};

} // namespace kiv::payments::tef::tpag
