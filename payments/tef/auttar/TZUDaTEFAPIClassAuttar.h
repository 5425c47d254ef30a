// The Auttar TEF client: the component's operations as CTFClient operation codes with numbered
// subfields, the component's data copied into the CTFClient object, and that object's requests
// for messages, menus and values answered through the component's events.
#pragma once

#include "payments/tef/TZUDaTEFAPIClass.h"
#include "payments/tef/auttar/TZUDaTEFAuttarAPI.h"

namespace kiv::payments::tef {
// The enclosing class is declared ahead because this header needs it just as a pointer and a
// reference; code that calls through facade() needs its full definition.
class TZUDaTEFAPI;
}

namespace kiv::payments::tef::auttar {

class TZUDaTEFAPIClassAuttar : public TZUDaTEFAPIClass {
public:
    explicit TZUDaTEFAPIClassAuttar(TZUDaTEFAPI* owner);
    ~TZUDaTEFAPIClassAuttar() override;
    [[nodiscard]] QString NomeClasse() const override { return QStringLiteral("TZUDaTEFAPIClassAuttar"); }
    // Hands out the one process-wide client object, so settings, events and subfields changed
    // through it are seen by all instances of this class.
    [[nodiscard]] TZUDaTEFAuttarAPI& TEFAuttarAPI() const { return GetTEFAuttarAPI(); }

    void InterpretarRespostaAPI() override;
    void Inicializar() override;
    void DesInicializar() override;
    bool EfetuarPagamento(const Decimal& valorPagto, TZUDaTEFModalidadePagamento modalidade,
                          const TZUDaTEFTiposCartao& cartoesAceitos, TZUDaTEFModalidadeFinanciamento financiamento,
                          quint8 parcelas, const QDateTime& dataPreDatado, const QString& dadosAdicionais) override;
    // Two overloads: one takes the operation as an enumerator, the other as a textual code.
    bool EfetuarAdministrativa(TZUDaTEFOperacao operacaoAdm) override;
    bool EfetuarAdministrativa(const QString& codOperacaoAdm) override;
    bool CancelarTransacao(const QString& nsu, const QString& codigoAutorizacaoTransacao,
                           const QDateTime& dataHoraTransacao, const Decimal& valor, const QString& codigoFinalizacao,
                           const QString& rede) override;
    void FinalizarTransacao(const QString& rede, const QString& nsu, const QString& codigoFinalizacao,
                            TZUDaTEFStatusTransacao status) override;
    void ResolverTransacaoPendente(TZUDaTEFStatusTransacao status) override;
    void AbortarTransacaoEmAndamento() override;
    QString ObterDadoPinPad(TZUDaTEFAPIDadoPinPad tipoDado, int timeOut, qint16 minLen, qint16 maxLen) override;

    // This call and the two after it override nothing, so a caller needs the concrete class and
    // not just a base pointer.
    bool ConsultarPIXAutorizado(const QString& nsuCTF, const Decimal& valorTransacao);
    bool DevolverPIX(const QString& nsuCTF, const Decimal& valorTransacao, const QDate& aData);
    QString LerConfiguracaoCTF();

private:
    // Dereferences m_facade unchecked, so the pointer must be non-null and its object alive at
    // each call.
    [[nodiscard]] TZUDaTEFAPI& facade() const { return *m_facade; }
    bool administrativa(int codigo);
    bool pix(bool devolver);
    void exibir(const QString& mensagem, int tela, int ms);
    // Raw pointer behind facade(); nothing in its type keeps the object alive.
    TZUDaTEFAPI* m_facade;
};

} // namespace kiv::payments::tef::auttar
