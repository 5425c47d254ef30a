-- The shop's PIX accounts: one row per bank account, its key, its API credentials and how the code is shown.
-- clientsecret and senhacertificadopfx hold the protected form.
create table pix (
  id_pix serial primary key,
  nome varchar(40),
  banco varchar(40),
  cnpj varchar(14),
  ambiente varchar(20),
  exibicao varchar(20),
  chavepix varchar(250),
  clientid varchar(250),
  clientsecret varchar(500),
  developerappkey varchar(255),
  arqcertificadopfx varchar(250),
  senhacertificadopfx varchar(500),
  arquivochaveprivada varchar(250)
);
