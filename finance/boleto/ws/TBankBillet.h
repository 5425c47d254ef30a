#pragma once

// The records of the Kobana integration service: the boleto sent for registration, the boletos
// of a list reply, and the two exchanges made before the client's own requests (the
// beneficiary's account, found or created, and whether a boleto is already registered).

#include "TBoletoWSHttp.h"
#include "TBoletoWSJson.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

namespace kiv::finance::boleto {

class TZUDaBoleto;
class TZUDaTitulo;

struct TBankBillet {
    qint32 bank_billet_account_id = 0;
    platform::Decimal amount;
    QDate expire_at;
    QString customer_person_name, customer_cnpj_cpf, customer_state, customer_city_name, customer_zipcode, customer_address,
        customer_address_complement, customer_address_number, customer_email, customer_email_cc, customer_neighborhood;
    qint32 interest_type = 0, interest_days_type = 0, fine_type = 0, discount_type = 0, charge_type = 0, dispatch_type = 0;
    QString document_type, acceptance, our_number;
    bool prevent_registration = false, ignore_email = false, ignore_sms = false, ignore_whatsapp = false;
    QString pix_txid;
    bool prevent_pix = false;
    qint32 instructions_mode = 0;
    platform::Decimal interest_Percentage;
    QString instructions;
    QDate document_date;
    QString document_number;

    [[nodiscard]] QString ToJsonString() const;
};

// One boleto of a list reply; its members are read by their JSON keys (a missing key: empty
// text, zero, false or no date).
class TBankBilletRetJSON {
public:
    [[nodiscard]] qint32 Inteiro(const QString& chave) const { return m_inteiros.value(chave); }
    [[nodiscard]] QString Texto(const QString& chave) const { return m_textos.value(chave); }
    [[nodiscard]] bool Logico(const QString& chave) const { return m_logicos.value(chave); }
    [[nodiscard]] platform::Decimal Dinheiro(const QString& chave) const { return m_dinheiro.value(chave); }
    [[nodiscard]] QDate Data(const QString& chave) const { return m_datas.value(chave); }

    static TBankBilletRetJSON De(const QJsonObject& o);

private:
    QHash<QString, qint32> m_inteiros;
    QHash<QString, QString> m_textos;
    QHash<QString, bool> m_logicos;
    QHash<QString, platform::Decimal> m_dinheiro;
    QHash<QString, QDate> m_datas;
};

class TBankBilletRetJSONList {
public:
    // A text that is no JSON array raises.
    [[nodiscard]] static TBankBilletRetJSONList FromJsonString(const QString& AJsonString);
    void AddItem(const TBankBilletRetJSON& item) { m_itens.append(item); }
    [[nodiscard]] int Count() const { return int(m_itens.size()); }
    [[nodiscard]] const TBankBilletRetJSON& Items(int i) const { return m_itens.at(i); }

private:
    QList<TBankBilletRetJSON> m_itens;
};

class TRetornoCarteira;
class TConsultaBoleto;

class TSerializadorParametrosEnvioERetornoBankBilletJSON {
public:
    [[nodiscard]] static TBoletoWSJsonObjeto Serializar(const TZUDaBoleto& pBoleto);
    static void Desserializar(const QString& pRetorno, TRetornoCarteira& pRetornoCarteira);
    static void DesserializarConsulta(const QString& pConsulta, TConsultaBoleto& pConsultaBoleto);
};

// The beneficiary's account at the service, found or created as it is made. `http` carries the
// writer's TLS, proxy and time-out settings.
class TRetornoCarteira {
public:
    TRetornoCarteira(const TZUDaBoleto& pBoleto, const QString& AURL, TBoletoWSHttp http);
    QString UIDConta;
    qint32 IDCarteira = 0;
    qint32 CodBanco = 0;

private:
    QString FURL;
};

// Whether the title's boleto is already registered at the service, asked as it is made.
class TConsultaBoleto {
public:
    TConsultaBoleto(const TZUDaBoleto& pBoleto, const QString& AURL, TZUDaTitulo& pTitulo, TBoletoWSHttp http);
    bool EncontrouBoleto = false;

private:
    QString FURL;
};

// The service's API token as the bearer line; an empty one raises before anything is sent.
[[nodiscard]] QString AutorizacaoKobana(const TZUDaBoleto& boleto);

} // namespace kiv::finance::boleto
