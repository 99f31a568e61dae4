// Masters: settlement calendar, contracts and prices, clients, brokerage, taxes, account heads.
